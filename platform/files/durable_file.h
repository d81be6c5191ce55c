// Files written so that a failure, a second writer or a power cut never
// costs what was there. Whole files go into a new file beside the target,
// reach the disk, and take the target's name by a rename that the folder
// then keeps; a range of an existing file is rewritten under the file's
// lock and undone when the write fails. Folders are made as mkdir -p makes
// them. Every call returns 0 or the error number (errno's) that stopped it;
// each caller says it in its own words.
//
// In the page these calls are what the browser's storage follows
// (platform/web/page_bridge.js stands in for them): a file the page keeps
// (the stored Resource.qrb, the recovery folder's files) is stored whole
// at each fsync, one store the program waits for, and its rename and
// unlink are stored before they happen; every other call changes only the
// run's own copy. So a writer of such a file puts it on the disk by fsync,
// rename and unlink alone, never by fdatasync, renameat or link, and an
// fsync more is a store more. tests/web/storage_calls_test.py fails on a
// file call of the built page that the page does not carry.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <span>
#include <string>

namespace platform::durable {

// Asked when a call is interrupted by a signal: true gives up (with EINTR)
// instead of trying again. Null always tries again.
using GiveUp = bool (*)();

// The folder a path names its file in: "." for a bare name.
std::string FolderOf(const std::string& path);

// Writes every byte at the descriptor's position; EIO when the file takes
// no more.
int WriteAll(int fd, std::span<const uint8_t> bytes, GiveUp giveUp = nullptr);
// Reads at the offset until the span is full or the file ends; got says
// how many bytes came.
int ReadAt(int fd, std::span<uint8_t> bytes, uint64_t offset, size_t& got,
           GiveUp giveUp = nullptr);

// Makes the folder and the missing ones above it, new ones with the mode;
// failed names the first that could not be made.
int MakeFolders(const std::string& path, mode_t mode, std::string& failed);

// Puts the folder's entries on the disk, so that a rename in it outlasts a
// power cut. Best effort: a folder that cannot be flushed costs nothing.
void FlushFolder(const std::string& folder);

// A writer's new file .qrb-PID-N.part whose process is gone and which no
// one holds locked is a leftover of a killed run: removed from the folder.
void RemoveLeftoverParts(const std::string& folder);

// The new file a whole file is written into, removed again unless it took
// the target's name.
class NewFile {
 public:
  NewFile() = default;
  ~NewFile();
  NewFile(NewFile&& other) noexcept;
  NewFile& operator=(NewFile&& other) noexcept;
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;

  // Creates the file under a name of the caller's own, which must be the
  // only writer there (a lock): whatever a stopped writer left at the name,
  // a file or a symbolic link, is removed first, never followed.
  int CreateNamed(const std::string& name, mode_t mode);
  // Creates .qrb-PID-N.part in the target's folder, exclusively, and holds
  // it locked while it lives, so that no other run takes it for a leftover.
  // EEXIST when every name tried is taken.
  int CreateBeside(const std::string& target, mode_t mode);

  int Descriptor() const { return fd_; }
  // The descriptor becomes the caller's, to close and to put on the disk.
  int TakeDescriptor();
  // Another descriptor of the file, the caller's to close, for a writer
  // that closes what it writes through (an encoder); Finish still puts its
  // bytes on the disk. -1 (errno set) when there is none.
  int ShareDescriptor() const;
  // The new file's name; empty when there is none (any more).
  const std::string& Path() const { return path_; }

  // Every byte on the disk and the descriptor closed (nothing to do once
  // the descriptor was taken).
  int Finish();
  // Takes the target's name, replacing what stands there; the folder is
  // then flushed, unless flushFolder is false (a cache file, made again
  // when lost).
  int Replace(const std::string& target, bool flushFolder = true);
  // Takes the target's name only while nothing stands there: EEXIST when
  // something does. A file system without such a rename gets a hard link
  // and the removal of the new name instead, which refuses the same.
  int PlaceWithoutReplacing(const std::string& target);
  // Removes the new file unplaced; a descriptor still held is closed.
  void Drop();

 private:
  int fd_ = -1;
  std::string path_;
};

// Holds the file's advisory write lock (flock, the one every writer of a
// resource file takes) while it lives. Error() is 0 once it is held.
class FileLock {
 public:
  explicit FileLock(int fd, GiveUp giveUp = nullptr);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  int Error() const { return error_; }

 private:
  int fd_;
  int error_ = 0;
};

struct Rewrite {
  int error = 0;         // 0 when every byte was written
  bool reading = false;  // the old bytes could not be read: nothing was written
  bool undone = true;    // after a failed write: the old bytes and length are back
};

// Writes the bytes at the offset, lengthening the file where they reach
// beyond its end; the caller holds the file's lock. What the range holds
// is read first, so that a write that fails part way is undone: a
// lengthened file is cut back first, which gives back its blocks on a full
// disk, then only the bytes the write reached are put back, which needs no
// new blocks. With sync the write, or its undoing, is put on the disk too.
// giveUp is asked while reading and writing, never while undoing.
Rewrite RewriteRange(int fd, uint64_t offset, std::span<const uint8_t> bytes, bool sync,
                     GiveUp giveUp = nullptr);

}  // namespace platform::durable
