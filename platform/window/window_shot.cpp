/*
 * Saves a frame as a PNG under a new numbered name and deletes the file again if encoding or
 * closing fails. The reason travels in errno from EncodeInto to WriteNewShot, so it is saved
 * before any call that could change it.
 */
#include "platform/window/window_shot.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/recording/frame_output.h"

namespace platform::detail {

namespace {

// Encodes into a file just created; false (errno set) when it fails.
bool EncodeInto(int descriptor, const uint32_t* pixels) {
  std::FILE* file = ::fdopen(descriptor, "wb");
  if (file == nullptr) {
    const int error = errno;
    ::close(descriptor);
    errno = error;
    return false;
  }
  errno = 0;
  const bool encoded = EncodeShot(file, pixels);
  const int encodeError = errno;
  const bool closed = std::fclose(file) == 0;
  // Closing writes out what stdio still buffers, so a full disk may show only here.
  if (encoded && closed) return true;
  // EIO stands in when the encoder failed without setting errno.
  if (!encoded) errno = encodeError != 0 ? encodeError : EIO;
  return false;
}

}  // namespace

std::string ShotFileName(uint16_t number) { return NumberedFileName("qrb-shot", number, "png"); }

ShotResult WriteNewShot(const std::filesystem::path& directory, const uint32_t* pixels) {
  const NumberedFile file = CreateNumberedFile(directory, "qrb-shot", "png");
  if (file.descriptor < 0) return {{}, file.problem};
  if (EncodeInto(file.descriptor, pixels)) return {file.path, {}};
  const int error = errno;
  ::unlink(file.path.c_str());
  return {{}, CannotWrite(file.path, error)};
}

}  // namespace platform::detail
