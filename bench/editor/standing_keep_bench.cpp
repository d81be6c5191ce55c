// One standing keep as the editor writes it: the picture's record and its
// index line into the recovery folder, each written anew, put on the disk
// and renamed into place, under the folder's lock. Wall time, since most of
// it is the disk's. The folder holds none or 150 other kept pictures, the
// most it holds beside the one standing.

#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

#include "resource/kept_pictures.h"
#include "tests/support/scratch_directory.h"

namespace {


resource::KeptPicture Picture(uint16_t number, const char* cause, const std::string& run) {
  resource::KeptPicture picture;
  picture.time = resource::KeepingTime();
  picture.source = "/home/someone/pictures/Resource.qrb";
  picture.picture = number;
  picture.cause = cause;
  picture.run = run;
  for (size_t i = 0; i < picture.record.bytes.size(); ++i) {
    picture.record.bytes[i] = static_cast<uint8_t>(i * 7 + number);
  }
  return picture;
}

void BM_StandingKeep(benchmark::State& state) {
  const test_support::ScratchDirectory scratch;
  const std::string folder = scratch.Path("recovery").string();
  for (uint16_t n = 0; n < state.range(0); ++n) {
    if (resource::KeepPicture(folder, Picture(n, "load", ""))) state.SkipWithError("no keep");
  }
  const std::string run = resource::NewRunToken();
  resource::KeptPicture standing = Picture(7, resource::kStandingCause, run);
  for (auto _ : state) {
    ++standing.record.bytes[100];
    if (resource::KeepStanding(folder, standing)) state.SkipWithError("the keep failed");
  }
}
BENCHMARK(BM_StandingKeep)->Arg(0)->Arg(150)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
