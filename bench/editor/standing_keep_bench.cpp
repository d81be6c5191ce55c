// One standing keep as the editor writes it: the picture's record and its
// index line into the recovery folder, under the folder's lock, only what
// changed written in place. Wall time, since much of it is the disk's; the
// processor time beside it is the keeping thread's own. The folder holds
// none or 150 other kept pictures, the most it holds beside the one
// standing. Beside it, the baseline: the same keep with the whole folder
// written anew (both files written beside, put on the disk and renamed),
// as every keep was once written.

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "resource/recovery/folder_lock.h"
#include "resource/recovery/kept_folder.h"
#include "resource/recovery/kept_index.h"
#include "resource/recovery/kept_pictures.h"
#include "resource/recovery/whole_file.h"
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

// The standing keep with the whole folder read and written anew, the
// records first, each file's fingerprints taken for reading and again for
// writing.
std::optional<std::string> KeepStandingWhole(const std::string& folder,
                                             const resource::KeptPicture& picture) {
  const resource::FolderLock lock(folder);
  if (!lock.problem().empty()) return lock.problem();
  std::vector<resource::KeptPicture> kept;
  if (auto why = resource::ReadKeptPictures(folder, kept)) return why;
  std::erase_if(kept, [&](const resource::KeptPicture& entry) {
    return entry.run == picture.run && entry.source == picture.source &&
           entry.picture == picture.picture;
  });
  kept.push_back(picture);
  std::vector<uint8_t> records;
  std::vector<std::string> prints;
  for (const resource::KeptPicture& entry : kept) {
    records.insert(records.end(), entry.record.bytes.begin(), entry.record.bytes.end());
    prints.push_back(resource::RecordFingerprint(entry.record));
  }
  const std::string index = resource::KeptIndexText(kept, prints);
  if (auto why = resource::ReplaceWholeFile(
          resource::InKeptFolder(folder, resource::kKeptPicturesFileName), records)) {
    return why;
  }
  return resource::ReplaceWholeFile(
      resource::InKeptFolder(folder, resource::kKeptPicturesIndexName),
      std::vector<uint8_t>(index.begin(), index.end()));
}

template <bool whole>
void BM_StandingKeep(benchmark::State& state) {
  const test_support::ScratchDirectory scratch;
  const std::string folder = scratch.Path("recovery").string();
  std::filesystem::create_directories(folder);
  for (uint16_t n = 0; n < state.range(0); ++n) {
    if (resource::KeepPicture(folder, Picture(n, "load", ""))) state.SkipWithError("no keep");
  }
  const std::string run = resource::NewRunToken();
  resource::KeptPicture standing = Picture(7, resource::kStandingCause, run);
  for (auto _ : state) {
    ++standing.record.bytes[100];
    const auto problem =
        whole ? KeepStandingWhole(folder, standing) : resource::KeepStanding(folder, standing);
    if (problem) state.SkipWithError("the keep failed");
  }
}
BENCHMARK(BM_StandingKeep<false>)
    ->Name("BM_StandingKeep")
    ->Arg(0)
    ->Arg(150)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_StandingKeep<true>)
    ->Name("BM_StandingKeepWholeFolder")
    ->Arg(0)
    ->Arg(150)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
