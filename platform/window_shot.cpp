/*
 * Writes a frame to the first free numbered name in a directory, leaving existing files untouched.
 * WriteNewShot tries the names in order, EncodeInto fills and closes the file just created, and a
 * file that failed is removed again. The result holds either the path or the text of the problem.
 */
#include "platform/window_shot.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/frame_output.h"

namespace platform::detail {

namespace {

std::string CannotWrite(const std::filesystem::path& path, int error) {
  return "cannot write '" + path.string() + "': " + std::strerror(error);
}

// Encodes into a file just created; false (errno set) when it fails.
bool EncodeInto(int descriptor, const uint32_t* pixels) {
  std::FILE* file = ::fdopen(descriptor, "wb");
  if (file == nullptr) {
    // close may overwrite errno, which the caller turns into the message.
    const int error = errno;
    ::close(descriptor);
    errno = error;
    return false;
  }
  // Cleared so that a zero after a failed encode means no system error was recorded; EIO is
  // reported then.
  errno = 0;
  const bool encoded = EncodeShot(file, pixels);
  const int encodeError = errno;
  // fclose writes the last buffered bytes, so a full disk may show only here. It also runs after a
  // failed encode, to release the descriptor.
  const bool closed = std::fclose(file) == 0;
  if (encoded && closed) return true;
  if (!encoded) errno = encodeError != 0 ? encodeError : EIO;
  return false;
}

}  // namespace

std::string ShotFileName(uint16_t number) {
  char name[sizeof "qrb-shot-0000.png"];
  std::snprintf(name, sizeof name, "qrb-shot-%04u.png",
                static_cast<unsigned>(number % kShotNameCount));
  return name;
}

ShotResult WriteNewShot(const std::filesystem::path& directory, const uint32_t* pixels) {
  for (uint16_t number = 0; number < kShotNameCount; ++number) {
    const std::filesystem::path path = directory / ShotFileName(number);
    // O_EXCL makes the test for a free name and its creation one step, so two runs cannot take the
    // same one.
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor < 0 && errno == EEXIST) continue;
    if (descriptor < 0) return {{}, CannotWrite(path, errno)};
    if (EncodeInto(descriptor, pixels)) return {path, {}};
    const int error = errno;
    ::unlink(path.c_str());
    return {{}, CannotWrite(path, error)};
  }
  return {{},
          "every name from " + ShotFileName(0) + " to " + ShotFileName(kShotNameCount - 1) +
              " is taken in '" + (directory.empty() ? "." : directory.string()) + "'"};
}

}  // namespace platform::detail
