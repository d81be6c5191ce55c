// What the fuzz targets share: a private scratch directory for the inputs
// that must lie on disk, whole-file reads and writes, and a failure that
// libFuzzer records as a crash with the input that caused it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

// A directory of this process's own under $TMPDIR (or /tmp), made on first
// use and removed with everything in it when the process exits normally.
const std::string& ScratchDirectory();

// Replaces the file's contents with the bytes; any failure is fatal.
void WriteWholeFile(const std::string& path, std::span<const uint8_t> bytes);

// The file's contents; a file that cannot be read is fatal.
std::vector<uint8_t> ReadWholeFile(const std::string& path);

// Prints what went wrong and aborts, so libFuzzer saves the input.
[[noreturn]] void Fail(std::string_view what);

}  // namespace fuzz
