#include "resource/recovery/kept_folder_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <span>
#include <utility>

#include "platform/files/durable_file.h"
#include "resource/recovery/kept_index.h"
#include "resource/recovery/whole_file.h"

namespace resource {

namespace {

std::function<void(int)> stepHook;

// Numbers the steps of one change for the hook.
class Steps {
 public:
  void operator()() {
    if (stepHook) stepHook(next_);
    ++next_;
  }

 private:
  int next_ = 0;
};

std::span<const uint8_t> Bytes(const std::string& text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// One of the folder's files, to be changed in place: a regular file of
// this name only (another name of a hard link must never change with it),
// as long as the folder was read with, under the lock every writer of a
// resource file takes.
class InPlaceFile {
 public:
  InPlaceFile(std::string path, uint64_t length) : path_(std::move(path)) {
    fd_ = ::open(path_.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat status {};
    if (fd_ < 0 || ::fstat(fd_, &status) != 0 || !S_ISREG(status.st_mode) ||
        status.st_nlink != 1 || static_cast<uint64_t>(status.st_size) != length) {
      return;
    }
    lock_.emplace(fd_);
    usable_ = lock_->Error() == 0;
  }
  ~InPlaceFile() {
    lock_.reset();
    if (fd_ >= 0) ::close(fd_);
  }
  InPlaceFile(const InPlaceFile&) = delete;
  InPlaceFile& operator=(const InPlaceFile&) = delete;

  bool usable() const { return usable_; }

  // The bytes at the offset, on the disk; a failed write is undone.
  std::optional<std::string> Write(uint64_t offset, std::span<const uint8_t> bytes) {
    return Said(platform::durable::RewriteRange(fd_, offset, bytes, true).error);
  }
  // The file cut to the length, on the disk.
  std::optional<std::string> Cut(uint64_t length) {
    struct stat status {};
    if (::fstat(fd_, &status) != 0) return Said(errno);
    if (static_cast<uint64_t>(status.st_size) == length) return std::nullopt;
    if (::ftruncate(fd_, static_cast<off_t>(length)) != 0) return Said(errno);
    return Said(::fsync(fd_) == 0 ? 0 : errno);
  }
  // The file as it was from the offset on.
  void Restore(const std::string& was, size_t from) {
    Write(from, Bytes(was).subspan(from));
    Cut(was.size());
  }

 private:
  std::optional<std::string> Said(int error) const {
    if (error == 0) return std::nullopt;
    return "cannot write " + path_ + ": " + std::strerror(error);
  }

  std::string path_;
  int fd_ = -1;
  std::optional<platform::durable::FileLock> lock_;
  bool usable_ = false;
};

struct Folder {
  std::string records;
  std::string index;
};

// The index as this code writes it: the kept pictures' lines, then nothing
// but line ends, room that the next change writes its lines into (readers
// pass over empty lines). Where the room starts; nothing for an index of
// another kind.
std::optional<size_t> RoomAt(const KeptFolderContents& before) {
  if (before.state != KeptFolderState::Recovery) return std::nullopt;
  const std::string lines = KeptIndexText(before.kept, before.fingerprints);
  if (before.index.compare(0, lines.size(), lines) != 0) return std::nullopt;
  if (before.index.find_first_not_of('\n', lines.size()) != std::string::npos) return std::nullopt;
  return lines.size();
}

// The newest record and its line replaced: the new line twice into the
// room, then the new record after the old one and over it, so that each
// record, one or two of them, finds a line of its own at every step; last
// the old line and the two new ones become one new line and room again.
std::optional<std::string> ReplaceNewest(const Folder& paths, const KeptFolderContents& before,
                                         size_t room, const KeptPicture& added,
                                         const std::string& print, InPlaceFile& records,
                                         InPlaceFile& index, Steps& step) {
  const uint64_t count = before.kept.size();
  const std::string line = KeptIndexLineText(added, print);
  const std::string oldLine = KeptIndexLineText(before.kept.back(), before.fingerprints.back());
  const std::span<const uint8_t> record(added.record.bytes);
  // Until the old record is written over, a failure takes back what the
  // change added, the record before its lines.
  const auto undone = [&](std::optional<std::string> why) {
    records.Cut(count * kImageRecordSize);
    index.Restore(before.index, room);
    return why;
  };
  step();
  if (auto why = index.Write(room, Bytes(line + line))) return why;
  step();
  if (auto why = records.Write(count * kImageRecordSize, record)) return undone(why);
  step();
  if (auto why = records.Write((count - 1) * kImageRecordSize, record)) return undone(why);
  step();
  if (auto why = records.Cut(count * kImageRecordSize)) return why;
  // Over a line of another length the new one would break the lines after
  // it; then the index is written anew.
  step();
  if (line.size() != oldLine.size()) {
    std::vector<KeptPicture> now(before.kept.begin(), before.kept.end() - 1);
    std::vector<std::string> prints(before.fingerprints.begin(), before.fingerprints.end() - 1);
    now.push_back(added);
    prints.push_back(print);
    const std::string text = KeptIndexText(now, prints);
    return ReplaceWholeFile(paths.index, std::vector<uint8_t>(text.begin(), text.end()));
  }
  if (auto why = index.Write(room - oldLine.size(), Bytes(line))) return why;
  step();
  return index.Write(room, Bytes(std::string(2 * line.size(), '\n')));
}

// A record added after the others: its line into the room, then the record.
std::optional<std::string> AddNewest(const KeptFolderContents& before, size_t room,
                                     const KeptPicture& added, const std::string& print,
                                     InPlaceFile& records, InPlaceFile& index, Steps& step) {
  step();
  if (auto why = index.Write(room, Bytes(KeptIndexLineText(added, print)))) return why;
  step();
  if (auto why = records.Write(before.kept.size() * kImageRecordSize, added.record.bytes)) {
    index.Restore(before.index, room);
    return why;
  }
  return std::nullopt;
}

std::optional<std::string> WriteWhole(const std::string& path, const std::string& text) {
  return ReplaceWholeFile(path, std::vector<uint8_t>(text.begin(), text.end()));
}

}  // namespace

void SetKeptFolderStepHook(std::function<void(int)> hook) { stepHook = std::move(hook); }

std::optional<std::string> WriteKeptChange(const std::string& folder,
                                           const KeptFolderContents& before,
                                           const KeptChange& change) {
  const Folder paths{InKeptFolder(folder, kKeptPicturesFileName),
                     InKeptFolder(folder, kKeptPicturesIndexName)};
  const std::vector<KeptPicture>& old = before.kept;
  size_t takenCount = 0;
  for (const bool taken : change.taken) takenCount += taken;
  const std::string addedPrint = change.added ? RecordFingerprint(change.added->record) : "";
  Steps step;

  // In place, when the folder is as this code writes it and keeps its
  // oldest picture.
  const bool newestOnly = takenCount == 1 && change.taken.back();
  const bool keepsOldest = old.size() + (takenCount == 0) <= kKeptPictureLimit;
  const std::optional<size_t> roomAt = RoomAt(before);
  if (change.added && (newestOnly || takenCount == 0) && keepsOldest && roomAt) {
    InPlaceFile records(paths.records, old.size() * kImageRecordSize);
    InPlaceFile index(paths.index, before.index.size());
    if (records.usable() && index.usable()) {
      return newestOnly ? ReplaceNewest(paths, before, *roomAt, *change.added, addedPrint,
                                        records, index, step)
                        : AddNewest(before, *roomAt, *change.added, addedPrint, records, index,
                                    step);
    }
  }

  std::vector<KeptPicture> now;
  std::vector<std::string> prints;
  for (size_t i = 0; i < old.size(); ++i) {
    if (change.taken[i]) continue;
    now.push_back(old[i]);
    prints.push_back(before.fingerprints[i]);
  }
  if (change.added) {
    now.push_back(*change.added);
    prints.push_back(addedPrint);
  }
  if (now.size() > kKeptPictureLimit) {
    const auto beyond = static_cast<ptrdiff_t>(now.size() - kKeptPictureLimit);
    now.erase(now.begin(), now.begin() + beyond);
    prints.erase(prints.begin(), prints.begin() + beyond);
  }
  std::vector<uint8_t> recordBytes;
  recordBytes.reserve(now.size() * kImageRecordSize);
  for (const KeptPicture& picture : now) {
    recordBytes.insert(recordBytes.end(), picture.record.bytes.begin(), picture.record.bytes.end());
  }
  const std::string index = KeptIndexText(now, prints);
  if (before.state == KeptFolderState::Empty) {
    step();
    if (auto why = WriteWhole(paths.index, index)) return why;
    step();
    return ReplaceWholeFile(paths.records, recordBytes);
  }
  if (change.added) {
    step();
    if (auto why = WriteWhole(paths.index, KeptIndexText(old, before.fingerprints) +
                                               KeptIndexLineText(*change.added, addedPrint))) {
      return why;
    }
  }
  step();
  if (auto why = ReplaceWholeFile(paths.records, recordBytes)) {
    if (change.added) WriteWhole(paths.index, before.index);
    return why;
  }
  step();
  return WriteWhole(paths.index, index);
}

}  // namespace resource
