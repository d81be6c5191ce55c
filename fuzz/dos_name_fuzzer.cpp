// Arbitrary names through the DOS-style name mapping, run inside a scratch
// directory that holds a few files and directories in mixed case. The
// mapping must not crash, must give the same path every time, and must
// keep a relative name without ".." relative.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "platform/files/dos_name.h"

namespace {

void MakeTree() {
  const std::filesystem::path root = fuzz::ScratchDirectory();
  std::filesystem::create_directories(root / "PICS" / "Old");
  std::filesystem::create_directories(root / "pics");
  std::filesystem::create_directories(root / "Data.Dir");
  for (const char* file : {"Resource.qrb", "RESOURCE.QRB", "PICS/Old/Kaboom.qrb", "pics/a.b", "Data.Dir/x"}) {
    fuzz::WriteWholeFile((root / file).string(), {});
  }
  std::filesystem::current_path(root);
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Whether the name, its drive dropped, is relative and never climbs.
bool StaysBelow(std::string_view name) {
  if (name.size() >= 2 && name[1] == ':' &&
      ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'))) {
    name.remove_prefix(2);
  }
  if (!name.empty() && IsSeparator(name.front())) return false;
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = start;
    while (end < name.size() && !IsSeparator(name[end])) ++end;
    if (name.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  MakeTree();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view name(reinterpret_cast<const char*>(data), size);
  const std::string mapped = platform::MapDosName(name);
  if (mapped.empty()) fuzz::Fail("an empty path");
  if (platform::MapDosName(name) != mapped) fuzz::Fail("the mapping changes from call to call");
  if (StaysBelow(name) && mapped.front() == '/') fuzz::Fail("a relative name became " + mapped);
  return 0;
}
