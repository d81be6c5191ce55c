// qrb sample: a Resource.qrb of pictures drawn by code, to start from.
#include <ostream>

#include "tools/qrb/commands/command_line.h"
#include "tools/qrb/commands/commands.h"
#include "tools/qrb/files/make_directories.h"
#include "tools/qrb/files/record_store.h"
#include "tools/qrb/files/resource_path.h"
#include "tools/qrb/sample/sample_pictures.h"
#include "tools/qrb/tool_failure.h"

namespace qrb {

namespace {

constexpr const char* kHelp =
    "Usage: qrb sample DIR\n"
    "Writes DIR/Resource.qrb (DIR is made when missing): 151 pictures drawn by\n"
    "code, landscapes, sea, city, space, faces and patterns, each in its own\n"
    "custom colours and with its number in the corner. Record 50 is a fireball,\n"
    "the viewer's explosion. An existing Resource.qrb, in whatever case, is\n"
    "never overwritten.\n";

}  // namespace

// The command line is checked before the disk is touched: help returns early, and the word count
// is tested before any folder is made.
int RunSample(const Words& words, std::ostream& out) {
  CommandLine line(words, {});
  if (line.wantsHelp()) {
    out << kHelp;
    return kExitOk;
  }
  line.expectPositional(1, 1);
  const std::string& directory = line.positional()[0];
  // Must come before the next two steps: the file needs its folder, and the path is worked out
  // from a folder that should exist by then.
  MakeDirectories(directory);
  std::string path = ResourceFilePath(directory);
  // Creates rather than replaces, which is how an existing Resource.qrb survives a second run.
  CreateResourceFile(path, sample::SamplePictures());
  out << path << ": " << sample::kSamplePictures << " sample pictures written\n";
  return kExitOk;
}

}  // namespace qrb
