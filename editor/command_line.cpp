/*
 * Turns the optional first argument into the prefix that is later joined directly to the resource
 * file's name.
 */
#include "editor/command_line.h"

#include <string>

#include "editor/editor_state.h"
#include "platform/pc/runtime.h"
#include "resource/resource_file_argument.h"

namespace editor {

namespace {

platform::CountedString CutToLimit(std::string_view text) {
  return platform::CountedString(text.substr(0, kResourceDirectoryLimit));
}

}  // namespace

platform::CountedString DirectoryFromArgument(std::string_view argument) {
  platform::CountedString directory = CutToLimit(argument);
  // An empty argument names the current directory, as no argument does.
  if (directory.length == 0) return directory;
  // Positions count from 1, so the one at length is the last character.
  const char last = directory.At(directory.length);
  if (last != ':' && last != '\\') {
    std::string withSeparator(directory.View());
    withSeparator += '\\';
    // Cut again because the separator may not fit: 90 characters grow to 91 and lose it, while 89
    // keep it.
    directory = CutToLimit(withSeparator);
  }
  return directory;
}

bool AsksForUsage(std::string_view argument) { return argument.size() >= 2 && argument[1] == '?'; }

bool ReadCommandLine() {
  // Cleared first, so the prefix is empty when there is no argument or the usage text is shown.
  editorState.resourceDirectory = platform::CountedString();
  if (platform::ArgumentCount() < 1) return true;
  const std::string argument = platform::Argument(1);
  if (AsksForUsage(argument)) {
    platform::ConsoleWrite(kUsageText);
    return false;
  }
  editorState.resourceDirectory =
      DirectoryFromArgument(resource::FolderOfResourceFileArgument(argument));
  return true;
}

}  // namespace editor
