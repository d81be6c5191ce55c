// What a person is told when a file named as the programs name it cannot
// be opened: where it was looked for on the host and why it is not there
// to be used, in words they can act on.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/files/record_file.h"

namespace platform {

struct OpenProblem {
  std::string path;    // the host path looked at, made absolute
  std::string reason;  // "it is missing", "it is a folder", ...
};

// Why the file cannot be opened with that access, looked at now.
OpenProblem DescribeOpenProblem(std::string_view dosName, FileAccess access);

// True when the name leads to a folder on the host.
bool NamesFolder(std::string_view dosName);

// The host path of the name, made absolute, for messages.
std::string ShownPath(std::string_view dosName);

// The file's length and its first bytes (as many as fit), read without
// waiting and without a lock; nothing when it cannot be read.
struct FileStart {
  uint64_t length = 0;
  size_t got = 0;
};
std::optional<FileStart> ReadFileStart(std::string_view dosName, std::span<uint8_t> into);

}  // namespace platform
