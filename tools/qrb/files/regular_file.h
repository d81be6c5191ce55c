// Opening a resource file without ever waiting: a FIFO or a device at the
// name would block an ordinary open (a FIFO until a writer comes), so the
// open does not block, and anything but a regular file is refused before a
// byte is read.
#pragma once

#include <cstdint>
#include <string>

#include "tools/qrb/files/output_file.h"

namespace qrb {

struct RegularFile {
  int fd = -1;
  uint64_t size = 0;
  FileIdentity identity{};
};

// Opens the path with flags (O_RDONLY or O_RDWR) and hands over the
// descriptor, in blocking mode again. Fails with a ToolFailure naming the
// path when it cannot be opened or is not a regular file.
RegularFile OpenRegularFile(const std::string& path, int flags);

}  // namespace qrb
