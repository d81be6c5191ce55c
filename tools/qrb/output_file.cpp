#include "tools/qrb/output_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>

#include "resource/recovery_files.h"
#include "tools/qrb/tool_failure.h"

namespace qrb {

namespace {

// How many names a new file tries before giving up: others may be taken by
// runs going on at the same time.
constexpr int kNameAttempts = 100;

std::string Reason(int error) { return std::strerror(error); }

std::string FolderOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The process id in a new file's name .qrb-PID-N.part; 0 for any other name.
pid_t WriterOf(const char* name) {
  unsigned long pid = 0;
  unsigned long attempt = 0;
  int end = 0;
  if (std::sscanf(name, ".qrb-%lu-%lu.part%n", &pid, &attempt, &end) != 2 ||
      name[end] != '\0' || pid == 0 || pid > static_cast<unsigned long>(INT32_MAX)) {
    return 0;
  }
  return static_cast<pid_t>(pid);
}

// A new file whose writer was killed before it could remove it is removed
// by the next write in its folder: only when no process of its number runs
// and none holds the file's lock (each writer locks its new file).
void RemoveLeftoverFiles(const std::string& folder) {
  DIR* entries = opendir(folder.c_str());
  if (entries == nullptr) return;
  const int dir = dirfd(entries);
  while (const dirent* entry = readdir(entries)) {
    const pid_t writer = WriterOf(entry->d_name);
    if (writer == 0 || writer == getpid() || kill(writer, 0) == 0 || errno != ESRCH) continue;
    const int fd = openat(dir, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat status {};
    if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0) {
      unlinkat(dir, entry->d_name, 0);
    }
    close(fd);
  }
  closedir(entries);
}

// The new file beside the target, under a name of its own; removed again
// unless it was renamed into place. It is locked while it lives, so that
// no other run takes it for a leftover.
class NewFileBeside {
 public:
  NewFileBeside() = default;
  ~NewFileBeside() {
    if (stream_ != nullptr) std::fclose(stream_);
    if (!path_.empty()) unlink(path_.c_str());
  }
  NewFileBeside(const NewFileBeside&) = delete;
  NewFileBeside& operator=(const NewFileBeside&) = delete;

  // Creates the file and a buffered stream on it; "" or the reason.
  std::string create(const std::string& target) {
    const std::string folder = FolderOf(target);
    RemoveLeftoverFiles(folder);
    int fd = -1;
    for (int attempt = 0; attempt < kNameAttempts && fd < 0; ++attempt) {
      std::string name = folder + "/.qrb-" + std::to_string(getpid()) + "-" +
                         std::to_string(attempt) + ".part";
      fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
      if (fd >= 0) {
        path_ = name;
      } else if (errno != EEXIST) {
        return Reason(errno);
      }
    }
    if (fd < 0) return "no free name for a new file beside it";
    flock(fd, LOCK_EX | LOCK_NB);
    stream_ = fdopen(fd, "wb");
    if (stream_ != nullptr) return "";
    std::string reason = Reason(errno);
    close(fd);
    return reason;
  }
  std::FILE* stream() { return stream_; }

  // Everything written to the disk and the file closed; "" or the reason.
  std::string finish() {
    std::FILE* stream = stream_;
    stream_ = nullptr;
    errno = 0;
    bool done = std::fflush(stream) == 0 && std::ferror(stream) == 0;
    int error = errno;
    if (done && fsync(fileno(stream)) != 0) {
      done = false;
      error = errno;
    }
    if (std::fclose(stream) != 0 && done) {
      done = false;
      error = errno;
    }
    if (done) return "";
    return error != 0 ? Reason(error) : std::string("the file could not be written completely");
  }

  const std::string& path() const { return path_; }
  // The file now has its target's name: nothing to remove any more.
  void placed() { path_.clear(); }

 private:
  std::string path_;
  std::FILE* stream_ = nullptr;
};

// Renames the new file to the target without replacing anything that stands
// there now; 0 or the error number. A file system without such a rename
// gets a hard link and the removal of the new name instead, which refuses
// the same.
int PlaceWithoutReplacing(const std::string& from, const std::string& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  if (link(from.c_str(), to.c_str()) != 0) return errno;
  unlink(from.c_str());
  return 0;
}

// A rename is kept by the folder: flushed too, so that a power cut right
// after a write finds either the old file or the new one.
void FlushFolder(const std::string& folder) {
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace

std::string CheckOutputTarget(const std::string& path, const OutputRules& rules) {
  if (resource::IsRecoveryFolderFile(path)) return resource::kRecoveryFileRefusal;
  struct stat status {};
  if (lstat(path.c_str(), &status) != 0) return errno == ENOENT ? "" : Reason(errno);
  if (S_ISLNK(status.st_mode)) return "it is a symbolic link, and qrb never writes through one";
  if (!S_ISREG(status.st_mode)) return "it is not a regular file";
  if (rules.source.known && status.st_dev == rules.source.device &&
      status.st_ino == rules.source.inode) {
    return "it is the resource file being read";
  }
  if (rules.replace) return "";
  std::string how = rules.howToReplace.empty() ? "" : " (" + rules.howToReplace + ")";
  return "it already exists and is left as it is" + how;
}

void RequireWritable(const std::string& path, const OutputRules& rules) {
  std::string problem = CheckOutputTarget(path, rules);
  if (!problem.empty()) throw ToolFailure("cannot write " + path + ": " + problem);
}

std::string WriteOutputFile(const std::string& path, const OutputRules& rules,
                            const std::function<std::string(std::FILE*)>& write) {
  std::string problem = CheckOutputTarget(path, rules);
  if (!problem.empty()) return problem;
  NewFileBeside file;
  problem = file.create(path);
  if (problem.empty()) problem = write(file.stream());
  if (problem.empty()) problem = file.finish();
  // Looked at again: something may have come to stand there meanwhile.
  if (problem.empty()) problem = CheckOutputTarget(path, rules);
  if (!problem.empty()) return problem;

  if (rules.replace) {
    if (std::rename(file.path().c_str(), path.c_str()) != 0) return Reason(errno);
  } else if (int error = PlaceWithoutReplacing(file.path(), path); error != 0) {
    // Whatever came to stand there is refused with its own reason.
    problem = error == EEXIST ? CheckOutputTarget(path, rules) : "";
    return problem.empty() ? Reason(error) : problem;
  }
  file.placed();
  FlushFolder(FolderOf(path));
  return "";
}

}  // namespace qrb
