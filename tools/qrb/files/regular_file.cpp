/*
 * Opens first and then asks the descriptor, not the name, so that type, size and identity belong
 * to the file opened even if the name passes to another meanwhile.
 */
#include "tools/qrb/files/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tools/qrb/files/resource_contents.h"
#include "tools/qrb/tool_failure.h"

namespace qrb {

RegularFile OpenRegularFile(const std::string& path, int flags) {
  int fd = open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) throw ToolFailure("cannot open " + path + ": " + SystemReason());
  struct stat status {};
  std::string problem;
  if (fstat(fd, &status) != 0) {
    problem = "cannot read " + path + ": " + SystemReason();
  } else if (!S_ISREG(status.st_mode)) {
    problem = path + " is not a regular file";
  } else if (int mode = fcntl(fd, F_GETFL); mode < 0 || fcntl(fd, F_SETFL, mode & ~O_NONBLOCK) != 0) {
    problem = "cannot read " + path + ": " + SystemReason();
  }
  if (!problem.empty()) {
    // The message already holds the reason, as close could change errno.
    close(fd);
    throw ToolFailure(problem);
  }
  return {fd, static_cast<uint64_t>(status.st_size), {status.st_dev, status.st_ino, true}};
}

}  // namespace qrb
