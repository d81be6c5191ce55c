// One thumbnail as a file manager asks for it: qrb thumbnail of the sample
// file at a size, the file opened and its first pictures read, the PNG
// drawn, compressed and renamed into place (a cache file, not flushed to
// the disk). Wall time, the files' calls included.
#include <benchmark/benchmark.h>


#include <filesystem>
#include <sstream>
#include <string>

#include "tests/support/scratch_directory.h"
#include "tools/qrb/qrb_tool.h"

namespace {


// A scratch folder holding the sample file, removed at the end.
class SampleFolder {
 public:
  SampleFolder() {
    std::ostringstream out, err;
    ready_ = qrb::RunQrb({"sample", scratch_.Root().string()}, out, err) == 0;
  }

  bool ready() const { return ready_; }
  std::string path(const std::string& name) const { return scratch_.Path(name).string(); }

 private:
  test_support::ScratchDirectory scratch_;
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
