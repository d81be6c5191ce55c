#include "resource/kept_pictures.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <thread>

#include "resource/whole_file.h"

namespace resource {

namespace {

constexpr char kUnknown[] = "-";

std::string InFolder(const std::string& folder, const char* name) {
  std::string path = folder;
  if (path.empty() || path.back() != '/') path.push_back('/');
  return path + name;
}

// A short fingerprint of a record, so that an index line is known to go
// with the record beside it.
std::string Fingerprint(const ImageRecord& record) {
  uint32_t hash = 2166136261u;
  for (const uint8_t byte : record.bytes) hash = (hash ^ byte) * 16777619u;
  char text[9];
  std::snprintf(text, sizeof text, "%08x", hash);
  return text;
}

// Paths may hold any byte but NUL; the fields are separated by tabs and
// the lines by line ends, so those and the backslash are escaped.
std::string Escaped(std::string_view text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default: out.push_back(c);
    }
  }
  return out;
}

std::string Unescaped(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 == text.size()) {
      out.push_back(text[i]);
      continue;
    }
    const char next = text[++i];
    out.push_back(next == 't' ? '\t' : next == 'n' ? '\n' : next == 'r' ? '\r' : next);
  }
  return out;
}

struct IndexLine {
  KeptPicture fields;
  std::string fingerprint;
};

std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (;;) {
    const size_t at = text.find(separator);
    parts.push_back(text.substr(0, at));
    if (at == std::string_view::npos) return parts;
    text.remove_prefix(at + 1);
  }
}

std::optional<uint16_t> PictureNumber(std::string_view text) {
  uint16_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::vector<IndexLine> ParseIndex(const std::vector<uint8_t>& bytes) {
  std::vector<IndexLine> lines;
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  for (std::string_view line : Split(text, '\n')) {
    const std::vector<std::string_view> fields = Split(line, '\t');
    if (fields.size() != 5) continue;
    IndexLine& parsed = lines.emplace_back();
    parsed.fields.time = Unescaped(fields[0]);
    parsed.fields.source = Unescaped(fields[1]);
    parsed.fields.picture = PictureNumber(fields[2]);
    parsed.fields.cause = Unescaped(fields[3]);
    parsed.fingerprint = std::string(fields[4]);
  }
  return lines;
}

std::string IndexLineOf(const KeptPicture& picture) {
  if (!picture.indexed) {
    return std::string(kUnknown) + '\t' + kUnknown + '\t' + kUnknown + '\t' + kUnknown + '\t' +
           Fingerprint(picture.record) + '\n';
  }
  const std::string number = picture.picture ? std::to_string(*picture.picture) : kUnknown;
  return Escaped(picture.time) + '\t' + Escaped(picture.source) + '\t' + number + '\t' +
         Escaped(picture.cause) + '\t' + Fingerprint(picture.record) + '\n';
}

// Keeps two editors from interleaving their changes to the folder. A lock
// that stays taken (an editor stopped in the middle) gives up after a
// moment instead of waiting for ever.
class FolderLock {
 public:
  explicit FolderLock(const std::string& folder)
      : fd_(::open(InFolder(folder, "lock").c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC,
                   0600)) {
    if (fd_ < 0) {
      problem_ = "cannot lock " + folder + ": " + std::strerror(errno);
      return;
    }
    for (int attempt = 0; attempt < 50; ++attempt) {
      if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return;
      if (errno != EWOULDBLOCK && errno != EINTR) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    problem_ = "cannot lock " + folder + ": " + std::strerror(errno);
  }
  ~FolderLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  const std::string& problem() const { return problem_; }

 private:
  int fd_;
  std::string problem_;
};

}  // namespace

std::optional<std::string> ReadKeptPictures(const std::string& folder,
                                            std::vector<KeptPicture>& kept) {
  kept.clear();
  std::vector<uint8_t> records;
  std::vector<uint8_t> index;
  if (auto why = ReadWholeFile(InFolder(folder, kKeptPicturesFileName), records)) return why;
  if (auto why = ReadWholeFile(InFolder(folder, kKeptPicturesIndexName), index)) return why;
  const std::vector<IndexLine> lines = ParseIndex(index);
  // Lines and records are both oldest first. Each record takes the next
  // line with its fingerprint, so a line lost or left over shifts nothing.
  size_t nextLine = 0;
  const size_t count = records.size() / kImageRecordSize;
  for (size_t i = 0; i < count; ++i) {
    KeptPicture& picture = kept.emplace_back();
    std::copy_n(records.begin() + static_cast<ptrdiff_t>(i * kImageRecordSize), kImageRecordSize,
                picture.record.bytes.begin());
    const std::string fingerprint = Fingerprint(picture.record);
    size_t line = nextLine;
    while (line < lines.size() && lines[line].fingerprint != fingerprint) ++line;
    if (line == lines.size() || lines[line].fields.time == kUnknown) {
      picture.indexed = false;
      continue;
    }
    nextLine = line + 1;
    const KeptPicture& fields = lines[line].fields;
    picture.time = fields.time;
    picture.source = fields.source;
    picture.picture = fields.picture;
    picture.cause = fields.cause;
  }
  return std::nullopt;
}

std::optional<std::string> KeepPicture(const std::string& folder, const KeptPicture& picture) {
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
  kept.push_back(picture);
  const size_t dropped = kept.size() > kKeptPictureLimit ? kept.size() - kKeptPictureLimit : 0;

  std::vector<uint8_t> records;
  std::string index;
  for (size_t i = dropped; i < kept.size(); ++i) {
    records.insert(records.end(), kept[i].record.bytes.begin(), kept[i].record.bytes.end());
    index += IndexLineOf(kept[i]);
  }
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

std::string KeepingTime() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  const size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S%z", &local);
  return std::string(text, length);
}

}  // namespace resource
