/*
 * Turns the argument strings into a CommandLine and builds the resource file's name.
 * ParseCommandLine leaves the directory empty or ending in a separator, so ResourceFileName can
 * append the name directly. Both append through Joined.
 */
#include "viewer/command_line.h"

#include <optional>

#include "resource/resource_file_argument.h"
#include "viewer/picture_number.h"

namespace viewer {

namespace {

platform::CountedString Joined(const platform::CountedString& head, std::string_view tail) {
  std::string text(head.View());
  text += tail;
  return platform::CountedString(text);
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine result;
  if (arguments.empty()) {
    return result;
  }
  result.resourceDirectory = platform::CountedString(arguments[0]);
  // A reference, so the assignments below change the result itself.
  platform::CountedString& directory = result.resourceDirectory;
  // Positions count from 1, so "/?" matches.
  if (directory.length >= 2 && directory.At(2) == '?') {
    result.showUsage = true;
    return result;
  }
  directory = platform::CountedString(resource::FolderOfResourceFileArgument(directory.View()));
  if (arguments.size() >= 2) {
    const platform::CountedString number(arguments[1]);
    const std::optional<int32_t> value = ConvertInteger(number.View());
    // Checked before the cast, which would turn -1 into 65535. A rejected number such as 151
    // leaves singlePicture false.
    if (value && *value >= 0 && *value <= kLastPicture) {
      result.singlePicture = true;
      result.pictureNumber = static_cast<uint16_t>(*value);
    }
  }
  // An empty argument stays empty: the current directory, as with none.
  if (directory.length > 0) {
    // "C:" stays as it is, while "C:\PICS" gains a backslash.
    const char last = directory.At(directory.length);
    if (last != ':' && last != '\\') {
      directory = Joined(directory, "\\");
    }
  }
  return result;
}

platform::CountedString ResourceFileName(const platform::CountedString& directory) {
  return Joined(directory, "Resource.QRB");
}

}  // namespace viewer
