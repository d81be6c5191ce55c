// The lines the programs write on standard error about the resource file
// they were given: why it could not be opened, or that it is plainly not a
// resource file. The screen says what it always said; these lines say
// where and why, with the path made safe to show.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/files/record_file.h"

namespace resource {

// "PROGRAM: cannot open PATH: REASON" for a file that could not be opened
// with that access.
std::string OpenProblemLine(std::string_view program, std::string_view dosName,
                            platform::FileAccess access);

// "PROGRAM: warning: PATH is not a resource file: WHY; ..." for a file
// that is plainly not one (resource_file_kind.h), otherwise nothing.
std::optional<std::string> NotAResourceFileLine(std::string_view program,
                                                std::string_view dosName);

}  // namespace resource
