// qrb new: a file of blank pictures to start from.
#include <ostream>

#include "resource/record_colours.h"
#include "tools/qrb/colours/picture_colours.h"
#include "tools/qrb/commands/command_line.h"
#include "tools/qrb/commands/commands.h"
#include "tools/qrb/files/make_directories.h"
#include "tools/qrb/files/record_store.h"
#include "tools/qrb/files/resource_contents.h"
#include "tools/qrb/files/resource_path.h"
#include "tools/qrb/tool_failure.h"

namespace qrb {

namespace {

// Creates a resource file of identical blank pictures. One record is built in memory with valid
// type and colour levels, and CreateFileOfCopies repeats it as often as asked. The final path is
// settled first, because the folders to be made are the parents of that path and not of the word
// typed.
constexpr uint32_t kDefaultRecords = 151;

constexpr const char* kHelp =
    "Usage: qrb new FILE [--records N]\n"
    "Creates FILE with N blank pictures (default 151, as many as the editor and\n"
    "the viewer address): type Norm, every pixel colour 0, and custom colours\n"
    "that show as the built-in palette does, so qrb check finds nothing. The\n"
    "folders on the way are made when missing; a FILE that is a folder gets\n"
    "its Resource.qrb. An existing file is never overwritten.\n"
    "  --records N   the number of records, 1 to 65536\n";

// A Norm picture of colour 0 whose custom colours are the built-in palette's
// at their slots, cut to the six bits a level has.
resource::ImageRecord BlankRecord() {
  // No pixel is set in this function, so the blank picture rests on the state in which a new
  // ImageRecord starts.
  resource::ImageRecord record;
  record.setPictureType(resource::kNormalPicture);
  for (uint8_t entry = 0; entry < resource::kCustomColourCount; ++entry) {
    // Two numberings meet here: entry counts the record's own custom colours from 0, while the
    // slot is the picture colour it stands for and indexes the built-in palette.
    const resource::StoredColour& colour =
        resource::DefaultPalette[resource::CustomColourSlots[entry]];
    // Without the mask a palette value above 63 would be stored whole, and check would report the
    // colour in every record. A value of 70 is stored as 6, which shows the same.
    record.setCustomColourLevel(entry, resource::ColourWord::Red, colour.red & kLevelMask);
    record.setCustomColourLevel(entry, resource::ColourWord::Green, colour.green & kLevelMask);
    record.setCustomColourLevel(entry, resource::ColourWord::Blue, colour.blue & kLevelMask);
  }
  return record;
}

}  // namespace

int RunNew(const Words& words, std::ostream& out) {
  CommandLine line(words, {.withValue = {"--records"}});
  if (line.wantsHelp()) {
    out << kHelp;
    return kExitOk;
  }
  // The lower limit of 1 means that a file without records is never asked for.
  uint32_t count = line.number("--records", 1, kMaxRecords, kDefaultRecords);
  line.expectPositional(1, 1);
  const std::string path = ResourceFilePath(line.positional()[0]);
  MakeParentDirectories(path);
  // Nothing here looks for an existing file; refusing to overwrite one is left to this call.
  CreateFileOfCopies(path, BlankRecord(), count);
  out << path << ": " << count << " blank pictures written\n";
  return kExitOk;
}

}  // namespace qrb
