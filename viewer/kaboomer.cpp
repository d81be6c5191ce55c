/*
 * Runs the viewer from start to finish: parse the arguments, find and open the file, play the
 * show, restore text mode and exit. The early branches rely on ExitProgram not returning, since
 * nothing else keeps them from running on.
 */
#include "viewer/kaboomer.h"

#include <cstdio>
#include <string>
#include <vector>

#include "graphics/frame.h"
#include "platform/files/record_file.h"
#include "platform/pc/runtime.h"
#include "resource/resource_file.h"
#include "resource/resource_file_notes.h"
#include "toolkit/keyboard_input.h"
#include "viewer/command_line.h"
#include "viewer/file_exists.h"
#include "viewer/picture_show.h"

namespace viewer {

namespace {

std::vector<std::string> Arguments() {
  std::vector<std::string> arguments;
  // Starts at 1 because ParseCommandLine expects the directory first, without the program name.
  for (int n = 1; n <= platform::ArgumentCount(); ++n) {
    arguments.push_back(platform::Argument(n));
  }
  return arguments;
}

}  // namespace

void RunKaboomer() {
  const CommandLine commandLine = ParseCommandLine(Arguments());
  if (commandLine.showUsage) {
    platform::ConsoleWrite(kUsageText);
    platform::ExitProgram(0);
  }
  const platform::CountedString fileName = ResourceFileName(commandLine.resourceDirectory);
  // A missing file still exits with code 0; standard error gets a further line built from the full
  // name.
  if (!FileExists(fileName)) {
    platform::ConsoleLine("Unable to find Resource.QRB!");
    std::fprintf(stderr, "%s\n",
                 resource::OpenProblemLine("Kaboomer", fileName.View(), platform::FileAccess::ReadOnly)
                     .c_str());
    platform::ExitProgram(0);
  }
  // The viewer only reads, so a file that may not be written is shown too.
  resource::ResourceFile file;
  // The open can fail even after FileExists succeeded, so its own error is reported.
  if (!resource::OpenResourceFile(file, fileName, platform::FileAccess::ReadOnly)) {
    platform::RunTimeError(file.TakeError());
  }
  ShowPictures(file, {commandLine.singlePicture, commandLine.pictureNumber});
  // Text mode is set only after this key, so the last picture stays on screen until then.
  toolkit::ReadKey();
  file.Close();
  graphics::SetTextMode();
  platform::ExitProgram(0);
}

}  // namespace viewer
