// A look at a PNG file's chunk headers before libpng reads it: a header
// may claim up to 2 GB, and libpng buffers some chunks whole, so a chunk
// that claims more bytes than the file holds is refused before any of it is
// read.
#pragma once

#include <cstdio>
#include <string>

namespace qrb {

// "" when every chunk up to IEND fits in the file, or the file is no
// regular file (a pipe is read as it comes); otherwise why it is refused.
// The stream's position is left at the start.
std::string CheckPngChunkLengths(std::FILE* file);

}  // namespace qrb
