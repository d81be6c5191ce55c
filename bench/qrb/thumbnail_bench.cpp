// One thumbnail as a file manager asks for it: qrb thumbnail of the sample
// file at a size, the file opened and its first pictures read, the PNG
// drawn, compressed and put in place on the disk. Wall time, since putting
// the file in place waits for the disk.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "tools/qrb/qrb_tool.h"

namespace {

namespace fs = std::filesystem;

// A scratch folder holding the sample file, removed at the end.
class SampleFolder {
 public:
  SampleFolder() {
    std::string pattern = (fs::temp_directory_path() / "qrb-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) root_ = pattern;
    std::ostringstream out, err;
    ready_ = !root_.empty() && qrb::RunQrb({"sample", root_.string()}, out, err) == 0;
  }
  ~SampleFolder() {
    std::error_code ignored;
    if (!root_.empty()) fs::remove_all(root_, ignored);
  }
  SampleFolder(const SampleFolder&) = delete;
  SampleFolder& operator=(const SampleFolder&) = delete;

  bool ready() const { return ready_; }
  std::string path(const std::string& name) const { return (root_ / name).string(); }

 private:
  fs::path root_;
  bool ready_ = false;
};

void BM_Thumbnail(benchmark::State& state) {
  const SampleFolder folder;
  if (!folder.ready()) {
    state.SkipWithError("cannot write the sample file");
    return;
  }
  const std::vector<std::string> arguments = {"thumbnail", folder.path("Resource.qrb"),
                                              folder.path("thumbnail.png"),
                                              std::to_string(state.range(0))};
  for (auto _ : state) {
    std::ostringstream out, err;
    if (qrb::RunQrb(arguments, out, err) != 0) {
      state.SkipWithError(err.str().c_str());
      break;
    }
  }
}
BENCHMARK(BM_Thumbnail)->Arg(128)->Arg(256)->Arg(1024)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
