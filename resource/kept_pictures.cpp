#include "resource/kept_pictures.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <random>

#include "resource/folder_lock.h"
#include "resource/kept_index.h"
#include "resource/whole_file.h"

namespace resource {

namespace {

std::string InFolder(const std::string& folder, const char* name) {
  std::string path = folder;
  if (path.empty() || path.back() != '/') path.push_back('/');
  return path + name;
}

// Gives the kept pictures their index lines. Lines and records are both
// oldest first. Each record takes the next line with its fingerprint, so a
// line lost or left over shifts nothing.
void PairWithIndex(std::vector<KeptPicture>& kept, const KeptIndex& index) {
  size_t nextLine = 0;
  for (KeptPicture& picture : kept) {
    const std::string fingerprint = RecordFingerprint(picture.record);
    size_t line = nextLine;
    while (line < index.lines.size() && index.lines[line].fingerprint != fingerprint) ++line;
    if (line == index.lines.size() || !index.lines[line].known) {
      picture.indexed = false;
      continue;
    }
    nextLine = line + 1;
    const KeptIndexLine& fields = index.lines[line];
    picture.time = fields.time;
    picture.source = fields.source;
    picture.picture = fields.picture;
    picture.cause = fields.cause;
    picture.run = fields.run;
  }
}

bool IsStandingOf(const KeptPicture& entry, const std::string& run, const std::string& source,
                  std::optional<uint16_t> picture) {
  return entry.indexed && !entry.run.empty() && entry.run == run && entry.source == source &&
         entry.picture == picture;
}

// Takes out the standing entry of that run, source and picture; says
// whether there was one.
bool TakeOutStanding(std::vector<KeptPicture>& kept, const std::string& run,
                     const std::string& source, std::optional<uint16_t> picture) {
  const auto found = std::find_if(kept.begin(), kept.end(), [&](const KeptPicture& entry) {
    return IsStandingOf(entry, run, source, picture);
  });
  if (found == kept.end()) return false;
  kept.erase(found);
  return true;
}

// The kept pictures changed by `change` under the folder's lock and
// written back, when it says it changed them.
using FolderChange = std::function<bool(std::vector<KeptPicture>&)>;

std::optional<std::string> ChangeFolder(const std::string& folder, const FolderChange& change) {
  if (auto why = MakeFolders(folder)) return why;
  const FolderLock lock(folder);
  if (!lock.problem().empty()) return lock.problem();

  // A recovery folder never holds its resource file without the index, so
  // a folder that does is someone's own pictures, and is left alone.
  const std::string recordsPath = InFolder(folder, kKeptPicturesFileName);
  const std::string indexPath = InFolder(folder, kKeptPicturesIndexName);
  const bool recordsThere = ::access(recordsPath.c_str(), F_OK) == 0;
  if (recordsThere && ::access(indexPath.c_str(), F_OK) != 0) {
    return folder + " is not a recovery folder: it holds a " + kKeptPicturesFileName +
           " without " + kKeptPicturesIndexName;
  }

  std::vector<KeptPicture> kept;
  if (auto why = ReadKeptPictures(folder, kept)) return why;
  if (!change(kept)) return std::nullopt;
  if (kept.size() > kKeptPictureLimit) {
    kept.erase(kept.begin(), kept.end() - static_cast<ptrdiff_t>(kKeptPictureLimit));
  }

  std::vector<uint8_t> records;
  records.reserve(kept.size() * kImageRecordSize);
  for (const KeptPicture& picture : kept) {
    records.insert(records.end(), picture.record.bytes.begin(), picture.record.bytes.end());
  }
  const std::string index = KeptIndexText(kept);
  const std::vector<uint8_t> indexBytes(index.begin(), index.end());
  // Lines go with records by their fingerprints, so a stop between the two
  // renames loses nothing but the newest line. The first time, the index
  // comes first, so that the resource file is never there without it.
  if (!recordsThere) {
    if (auto why = ReplaceWholeFile(indexPath, indexBytes)) return why;
    return ReplaceWholeFile(recordsPath, records);
  }
  if (auto why = ReplaceWholeFile(recordsPath, records)) return why;
  return ReplaceWholeFile(indexPath, indexBytes);
}

}  // namespace

std::optional<std::string> ReadKeptPictures(const std::string& folder,
                                            std::vector<KeptPicture>& kept) {
  kept.clear();
  std::vector<uint8_t> records;
  std::vector<uint8_t> index;
  if (auto why = ReadWholeFile(InFolder(folder, kKeptPicturesFileName), records)) return why;
  if (auto why = ReadWholeFile(InFolder(folder, kKeptPicturesIndexName), index)) return why;
  const size_t count = records.size() / kImageRecordSize;
  kept.resize(count);
  for (size_t i = 0; i < count; ++i) {
    std::copy_n(records.begin() + static_cast<ptrdiff_t>(i * kImageRecordSize), kImageRecordSize,
                kept[i].record.bytes.begin());
  }
  PairWithIndex(kept, ParseKeptIndex(std::string_view(
                          reinterpret_cast<const char*>(index.data()), index.size())));
  return std::nullopt;
}

std::optional<std::string> KeepPicture(const std::string& folder, const KeptPicture& picture) {
  return ChangeFolder(folder, [&](std::vector<KeptPicture>& kept) {
    kept.push_back(picture);
    return true;
  });
}

std::optional<std::string> KeepStanding(const std::string& folder, const KeptPicture& picture) {
  if (picture.run.empty()) return "cannot keep a standing picture without its run";
  return ChangeFolder(folder, [&](std::vector<KeptPicture>& kept) {
    TakeOutStanding(kept, picture.run, picture.source, picture.picture);
    kept.push_back(picture);
    return true;
  });
}

std::optional<std::string> RemoveStanding(const std::string& folder, const std::string& run,
                                          const std::string& source, uint16_t picture) {
  struct stat status {};
  if (::stat(folder.c_str(), &status) != 0) return std::nullopt;
  return ChangeFolder(folder, [&](std::vector<KeptPicture>& kept) {
    return TakeOutStanding(kept, run, source, picture);
  });
}

std::optional<std::string> SettleStanding(const std::string& folder, const KeptPicture& picture) {
  return ChangeFolder(folder, [&](std::vector<KeptPicture>& kept) {
    if (!picture.run.empty()) TakeOutStanding(kept, picture.run, picture.source, picture.picture);
    KeptPicture& settled = kept.emplace_back(picture);
    settled.run.clear();
    return true;
  });
}

std::string NewRunToken() {
  std::random_device device;
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(now).count();
  char text[64];
  std::snprintf(text, sizeof text, "%ld-%llx-%08x", static_cast<long>(::getpid()),
                static_cast<unsigned long long>(micros), static_cast<unsigned>(device()));
  return text;
}

std::string KeepingTime() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  const size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S%z", &local);
  return std::string(text, length);
}

}  // namespace resource
