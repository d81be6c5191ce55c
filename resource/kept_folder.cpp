#include "resource/kept_folder.h"

#include <algorithm>
#include <string_view>

#include "resource/kept_index.h"
#include "resource/whole_file.h"

namespace resource {

namespace {

constexpr size_t kRecordsLimit = kKeptPictureLimit * kImageRecordSize;

// Gives the kept pictures their index lines. Lines and records are both
// oldest first. Each record takes the next line with its fingerprint, so a
// line lost or left over shifts nothing. A line written for a record of no
// known line is taken all the same, so that it cannot take the line of a
// later record with the same fingerprint.
void PairWithIndex(std::vector<KeptPicture>& kept, const KeptIndex& index) {
  size_t nextLine = 0;
  for (KeptPicture& picture : kept) {
    const std::string fingerprint = RecordFingerprint(picture.record);
    size_t line = nextLine;
    while (line < index.lines.size() && index.lines[line].fingerprint != fingerprint) ++line;
    if (line < index.lines.size()) nextLine = line + 1;
    if (line == index.lines.size() || !index.lines[line].known) {
      picture.indexed = false;
      continue;
    }
    const KeptIndexLine& fields = index.lines[line];
    picture.time = fields.time;
    picture.source = fields.source;
    picture.picture = fields.picture;
    picture.cause = fields.cause;
    picture.run = fields.run;
  }
}

KeptFolderContents Refused(KeptFolderState state, std::string problem) {
  KeptFolderContents contents;
  contents.state = state;
  contents.problem = std::move(problem);
  return contents;
}

bool HasMarker(const std::vector<uint8_t>& index) {
  const std::string_view text(reinterpret_cast<const char*>(index.data()), index.size());
  return text.substr(0, text.find('\n')) == kKeptIndexMarker;
}

}  // namespace

std::string InKeptFolder(const std::string& folder, const char* name) {
  std::string path = folder;
  if (path.empty() || path.back() != '/') path.push_back('/');
  return path + name;
}

KeptFolderContents InspectKeptFolder(const std::string& folder) {
  const std::string recordsPath = InKeptFolder(folder, kKeptPicturesFileName);
  const std::string indexPath = InKeptFolder(folder, kKeptPicturesIndexName);
  std::vector<uint8_t> records;
  std::vector<uint8_t> index;
  if (auto why = ReadWholeFile(recordsPath, records, kRecordsLimit)) {
    return Refused(KeptFolderState::Unreadable, *why);
  }
  if (auto why = ReadWholeFile(indexPath, index, kKeptIndexLimit)) {
    return Refused(KeptFolderState::Unreadable, *why);
  }
  // An empty file reads as one that is not there; either is the start of a
  // folder only when the other is missing too.
  if (records.empty() && index.empty()) return {};

  const bool marked = HasMarker(index);
  const std::string notOurs = folder + " is not a recovery folder (no " + kKeptPicturesIndexName +
                              " with the recovery mark), so it is left alone";
  const auto damaged = [&](const std::string& what) {
    return Refused(marked ? KeptFolderState::Damaged : KeptFolderState::Foreign,
                   marked ? folder + " is a damaged recovery folder: " + what : notOurs);
  };
  if (index.size() > kKeptIndexLimit) return damaged(std::string(kKeptPicturesIndexName) + " is too long");
  if (records.size() > kRecordsLimit) {
    return damaged(std::string(kKeptPicturesFileName) + " holds more than " +
                   std::to_string(kKeptPictureLimit) + " pictures");
  }
  if (records.size() % kImageRecordSize != 0) {
    return damaged(std::string(kKeptPicturesFileName) + " ends inside a record");
  }
  const KeptIndex parsed = ParseKeptIndex(
      std::string_view(reinterpret_cast<const char*>(index.data()), index.size()));
  if (parsed.lines.size() > kKeptPictureLimit) {
    return damaged(std::string(kKeptPicturesIndexName) + " has more than " +
                   std::to_string(kKeptPictureLimit) + " lines");
  }
  if (parsed.unreadable > 0) {
    return damaged(std::string(kKeptPicturesIndexName) + " has lines that are no index lines");
  }
  if (!marked && parsed.lines.empty()) return Refused(KeptFolderState::Foreign, notOurs);

  KeptFolderContents contents;
  contents.state = marked ? KeptFolderState::Recovery : KeptFolderState::FirstVersion;
  const size_t count = records.size() / kImageRecordSize;
  contents.kept.resize(count);
  for (size_t i = 0; i < count; ++i) {
    std::copy_n(records.begin() + static_cast<ptrdiff_t>(i * kImageRecordSize), kImageRecordSize,
                contents.kept[i].record.bytes.begin());
  }
  PairWithIndex(contents.kept, parsed);
  // The first version's folder is known by its lines going with its
  // records; only the newest may have lost its line, by a stop between the
  // two renames.
  if (!marked) {
    const bool paired = std::all_of(contents.kept.begin(), contents.kept.end() - (count > 0),
                                    [](const KeptPicture& picture) { return picture.indexed; });
    if (!paired) return Refused(KeptFolderState::Foreign, notOurs);
  }
  return contents;
}

}  // namespace resource
