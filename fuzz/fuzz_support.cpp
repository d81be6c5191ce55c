/*
 * Gives the fuzz targets their disk access and their one way to fail. Every failed step ends in
 * Fail, so callers need no error handling.
 */
#include "fuzz/fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fuzz {

namespace {

std::string MakeScratchDirectory() {
  const char* tmp = std::getenv("TMPDIR");
  // An empty TMPDIR counts as unset. mkdtemp replaces the six X's in place, so the pattern becomes
  // the finished path.
  std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/qrb-fuzz-XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) Fail("cannot make a scratch directory");
  return pattern;
}

// Removes the directory when the process ends.
struct OwnedDirectory {
  std::string path;
  ~OwnedDirectory() {
    std::error_code ignored;
    // The error_code form keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path, ignored);
  }
};

}  // namespace

const std::string& ScratchDirectory() {
  // Made once, on the first call. Fail aborts, which skips static destructors, so after a failure
  // the directory stays on disk.
  static const OwnedDirectory directory{MakeScratchDirectory()};
  return directory.path;
}

void WriteWholeFile(const std::string& path, std::span<const uint8_t> bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Closed before the check, so a failed flush of buffered bytes is caught as well.
  out.close();
  if (!out) Fail("cannot write " + path);
}

std::vector<uint8_t> ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) Fail("cannot read " + path);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Fail(std::string_view what) {
  // The length is passed because a string_view need not end in a null character.
  std::fprintf(stderr, "fuzz check failed: %.*s\n", static_cast<int>(what.size()), what.data());
  std::abort();
}

}  // namespace fuzz
