/*
 * Builds single lines, without a line end, from what the platform's file helpers report, passing
 * each path through PrintableText before it enters the text.
 */
#include "resource/resource_file_notes.h"

#include <array>
#include <cstdint>

#include "platform/files/open_problem.h"
#include "platform/files/printable_text.h"
#include "resource/resource_file_kind.h"

namespace resource {

std::string OpenProblemLine(std::string_view program, std::string_view dosName,
                            platform::FileAccess access) {
  const platform::OpenProblem problem = platform::DescribeOpenProblem(dosName, access);
  return std::string(program) + ": cannot open " + platform::PrintableText(problem.path) + ": " +
         problem.reason;
}

std::optional<std::string> NotAResourceFileLine(std::string_view program,
                                                std::string_view dosName) {
  std::array<uint8_t, 2> start{};
  const std::optional<platform::FileStart> read = platform::ReadFileStart(dosName, start);
  // A file whose start cannot be read gets no line here, as nothing is known of its kind.
  if (!read) return std::nullopt;
  // The span covers just the bytes read, so a one-byte file is passed on as one byte.
  const std::optional<std::string> why =
      NotAResourceFile(read->length, std::span<const uint8_t>(start.data(), read->got));
  if (!why) return std::nullopt;
  return std::string(program) + ": warning: " +
         platform::PrintableText(platform::ShownPath(dosName)) + " is not a resource file: " +
         *why + "; it is opened all the same";
}

}  // namespace resource
