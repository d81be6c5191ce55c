#include "resource/recovery/kept_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>

#include "platform/files/durable_file.h"

#include "resource/recovery/kept_index.h"
#include "resource/recovery/whole_file.h"

namespace resource {

namespace {

constexpr size_t kRecordsLimit = kKeptRecordsBound * kImageRecordSize;

// Gives the kept pictures their index lines. Lines and records are both
// oldest first. Each record takes the next line with its fingerprint, so a
// line lost or left over shifts nothing. A line written for a record of no
// known line is taken all the same, so that it cannot take the line of a
// later record with the same fingerprint.
void PairWithIndex(std::vector<KeptPicture>& kept, const std::vector<std::string>& fingerprints,
                   const KeptIndex& index) {
  size_t nextLine = 0;
  for (size_t n = 0; n < kept.size(); ++n) {
    KeptPicture& picture = kept[n];
    const std::string& fingerprint = fingerprints[n];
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

struct KeptRecords {
  uint64_t size = 0;              // the file's length; 0 when it is not there
  std::vector<KeptPicture> kept;  // its records, read only when they are whole and in bounds
};

// Reads the records straight into the kept pictures, nothing of a file
// longer than the folder holds or ending inside a record.
std::optional<std::string> ReadKeptRecords(const std::string& path, KeptRecords& records) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return std::nullopt;
    return "cannot read " + path + ": " + std::strerror(errno);
  }
  struct stat status {};
  std::string problem;
  if (::fstat(fd, &status) != 0) {
    problem = std::strerror(errno);
  } else if (!S_ISREG(status.st_mode)) {
    problem = "not a regular file";
  }
  records.size = static_cast<uint64_t>(std::max<off_t>(status.st_size, 0));
  if (problem.empty() && records.size <= kRecordsLimit && records.size % kImageRecordSize == 0) {
    records.kept.resize(records.size / kImageRecordSize);
    for (size_t n = 0; n < records.kept.size() && problem.empty(); ++n) {
      size_t got = 0;
      const int error = platform::durable::ReadAt(fd, records.kept[n].record.bytes,
                                                  n * kImageRecordSize, got);
      if (error != 0) problem = std::strerror(error);
      // Shorter than it was a moment ago: it changed under the read.
      if (error == 0 && got < kImageRecordSize) problem = "it changed while it was read";
    }
  }
  ::close(fd);
  if (problem.empty()) return std::nullopt;
  records = KeptRecords();
  return "cannot read " + path + ": " + problem;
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
  KeptRecords records;
  std::vector<uint8_t> index;
  if (auto why = ReadKeptRecords(recordsPath, records)) {
    return Refused(KeptFolderState::Unreadable, *why);
  }
  if (auto why = ReadWholeFile(indexPath, index, kKeptIndexLimit)) {
    return Refused(KeptFolderState::Unreadable, *why);
  }
  // An empty file reads as one that is not there; either is the start of a
  // folder only when the other is missing too.
  if (records.size == 0 && index.empty()) return {};

  const bool marked = HasMarker(index);
  const std::string notOurs = folder + " is not a recovery folder (no " + kKeptPicturesIndexName +
                              " with the recovery mark), so it is left alone";
  const auto damaged = [&](const std::string& what) {
    return Refused(marked ? KeptFolderState::Damaged : KeptFolderState::Foreign,
                   marked ? folder + " is a damaged recovery folder: " + what : notOurs);
  };
  if (index.size() > kKeptIndexLimit) return damaged(std::string(kKeptPicturesIndexName) + " is too long");
  if (records.size > kRecordsLimit) {
    return damaged(std::string(kKeptPicturesFileName) + " holds more than " +
                   std::to_string(kKeptRecordsBound) + " pictures");
  }
  if (records.size % kImageRecordSize != 0) {
    return damaged(std::string(kKeptPicturesFileName) + " ends inside a record");
  }
  const KeptIndex parsed = ParseKeptIndex(
      std::string_view(reinterpret_cast<const char*>(index.data()), index.size()));
  if (parsed.lines.size() > kKeptLinesBound) {
    return damaged(std::string(kKeptPicturesIndexName) + " has more than " +
                   std::to_string(kKeptLinesBound) + " lines");
  }
  if (parsed.unreadable > 0) {
    return damaged(std::string(kKeptPicturesIndexName) + " has lines that are no index lines");
  }
  if (!marked && parsed.lines.empty()) return Refused(KeptFolderState::Foreign, notOurs);

  KeptFolderContents contents;
  contents.state = marked ? KeptFolderState::Recovery : KeptFolderState::FirstVersion;
  const size_t count = records.kept.size();
  contents.kept = std::move(records.kept);
  contents.fingerprints = RecordFingerprints(contents.kept);
  PairWithIndex(contents.kept, contents.fingerprints, parsed);
  // The first version's folder is known by its lines going with its
  // records; only the newest may have lost its line, by a stop between the
  // two renames.
  if (!marked) {
    const bool paired = std::all_of(contents.kept.begin(), contents.kept.end() - (count > 0),
                                    [](const KeptPicture& picture) { return picture.indexed; });
    if (!paired) return Refused(KeptFolderState::Foreign, notOurs);
  }
  contents.index.assign(index.begin(), index.end());
  return contents;
}

}  // namespace resource
