/*
 * Writes a file under a new name beside its target and moves it into place only after filling and
 * closing it have succeeded. WriteOutputFile leads through the steps: check the target, create,
 * let the caller write, finish, check again, then replace or place. Problems travel as strings,
 * empty meaning success, and each step runs only while the string is still empty. RequireWritable
 * turns the same check into an exception for callers that want to stop early.
 */
#include "tools/qrb/files/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/files/durable_file.h"
#include "resource/recovery/recovery_files.h"
#include "tools/qrb/tool_failure.h"

namespace qrb {

namespace {

std::string Reason(int error) { return std::strerror(error); }

// The new file beside the target, with a buffered stream on it; removed
// again unless it was put in place.
class NewFileBeside {
 public:
  NewFileBeside() = default;
  // Finds a stream only when finish was not reached, since finish takes it out of stream_ first.
  ~NewFileBeside() {
    if (stream_ != nullptr) std::fclose(stream_);
  }
  NewFileBeside(const NewFileBeside&) = delete;
  NewFileBeside& operator=(const NewFileBeside&) = delete;

  // Creates the file and the stream; "" or the reason.
  std::string create(const std::string& target) {
    if (const int error = file_.CreateBeside(target, 0666)) {
      return error == EEXIST ? "no free name for a new file beside it" : Reason(error);
    }
    stream_ = fdopen(file_.Descriptor(), "wb");
    if (stream_ == nullptr) return Reason(errno);
    // From a successful fdopen on, fclose closes the descriptor too, so it is taken from file_
    // only now; when fdopen fails it stays with file_.
    file_.TakeDescriptor();
    return "";
  }
  std::FILE* stream() { return stream_; }

  // Everything written (with durable, to the disk) and the file closed;
  // "" or the reason.
  std::string finish(bool durable) {
    // Taken out first because fclose ends the stream even when it fails; the destructor must not
    // close it a second time.
    std::FILE* stream = std::exchange(stream_, nullptr);
    // ferror can report an earlier failed write without setting errno. Starting from 0 keeps an
    // unrelated old error out of the message, and a 0 at the end selects the general wording.
    errno = 0;
    bool done = std::fflush(stream) == 0 && std::ferror(stream) == 0;
    int error = errno;
    if (done && durable && fsync(fileno(stream)) != 0) {
      done = false;
      error = errno;
    }
    // Runs after a failure as well, to release the stream, but its own error counts only when
    // nothing failed before it.
    if (std::fclose(stream) != 0 && done) {
      done = false;
      error = errno;
    }
    if (done) return "";
    return error != 0 ? Reason(error) : std::string("the file could not be written completely");
  }

  platform::durable::NewFile& file() { return file_; }

 private:
  platform::durable::NewFile file_;
  std::FILE* stream_ = nullptr;
};

}  // namespace

std::string CheckOutputTarget(const std::string& path, const OutputRules& rules) {
  if (resource::IsRecoveryFolderFile(path)) return resource::kRecoveryFileRefusal;
  struct stat status {};
  // lstat looks at a link itself, not at what it points to, so the link test below can work. A
  // missing target is fine; other errors refuse the write.
  if (lstat(path.c_str(), &status) != 0) return errno == ENOENT ? "" : Reason(errno);
  if (S_ISLNK(status.st_mode)) return "it is a symbolic link, and qrb never writes through one";
  if (!S_ISREG(status.st_mode)) return "it is not a regular file";
  // Stands before the replace test, so allowing replacement does not lift it. Device and inode
  // also recognise the source under another name, such as a hard link.
  if (rules.source.known && status.st_dev == rules.source.device &&
      status.st_ino == rules.source.inode) {
    return "it is the resource file being read";
  }
  if (rules.replace) return "";
  std::string how = rules.howToReplace.empty() ? "" : " (" + rules.howToReplace + ")";
  return "it already exists and is left as it is" + how;
}

void RemoveLeftovers(const std::string& folder) { platform::durable::RemoveLeftoverParts(folder); }

void RequireWritable(const std::string& path, const OutputRules& rules) {
  std::string problem = CheckOutputTarget(path, rules);
  if (!problem.empty()) throw ToolFailure("cannot write " + path + ": " + problem);
}

std::string WriteOutputFile(const std::string& path, const OutputRules& rules,
                            const std::function<std::string(std::FILE*)>& write) {
  std::string problem = CheckOutputTarget(path, rules);
  if (!problem.empty()) return problem;
  if (rules.removeLeftovers) RemoveLeftovers(platform::durable::FolderOf(path));
  NewFileBeside file;
  problem = file.create(path);
  if (problem.empty()) problem = write(file.stream());
  if (problem.empty()) problem = file.finish(rules.durable);
  // Looked at again: something may have come to stand there meanwhile.
  if (problem.empty()) problem = CheckOutputTarget(path, rules);
  if (!problem.empty()) return problem;

  if (rules.replace) {
    if (const int error = file.file().Replace(path, rules.durable)) return Reason(error);
  } else if (const int error = file.file().PlaceWithoutReplacing(path)) {
    // Whatever came to stand there is refused with its own reason.
    problem = error == EEXIST ? CheckOutputTarget(path, rules) : "";
    return problem.empty() ? Reason(error) : problem;
  }
  return "";
}

}  // namespace qrb
