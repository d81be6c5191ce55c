// qrb import: a picture in from a PNG file, written only when all is well.
#include <ostream>

#include "resource/image_pixels.h"
#include "tools/qrb/commands/command_line.h"
#include "tools/qrb/commands/commands.h"
#include "tools/qrb/files/record_store.h"
#include "tools/qrb/files/resource_contents.h"
#include "tools/qrb/import_export/picture_export.h"
#include "tools/qrb/import_export/picture_import.h"
#include "tools/qrb/png/png_file.h"
#include "tools/qrb/tool_failure.h"

namespace qrb {

namespace {

// Replaces the picture in one record of FILE with one taken from a PNG. The present record is read
// first, ImportPicture merges the PNG into it, and the result goes back under the same number.
// Writing is the last step that can change FILE, so a failure in reading or matching the PNG
// leaves it alone. Success is reported only after the write.
constexpr const char* kHelp =
    "Usage: qrb import FILE N IN.png [--colours | --nearest] [--force-file]\n"
    "Writes picture N of FILE from a 112 x 93 PNG, or one K times that size\n"
    "(K up to 16) in K x K blocks of one colour, as export --scale K writes it.\n"
    "A PNG whose palette is the picture's 16 colours in order, as export writes\n"
    "it, gives each pixel's colour by its index. Any other PNG, indexed or true\n"
    "colour, has each colour it uses matched by value against the picture's 16\n"
    "colours as shown (where two show alike, the lower number); a colour that\n"
    "none shows is refused. Only the picture changes: its type and every other\n"
    "byte of the record stay. A number beyond the end of FILE extends it with\n"
    "all-zero records. FILE changes only when the whole import succeeds.\n"
    "  --colours   also take the five custom colours from the PNG: palette\n"
    "              entries 8, 4, 12, 2 and 10 of a palette in export order,\n"
    "              otherwise the colours it uses beyond the eleven fixed ones;\n"
    "              each level the nearest six-bit one\n"
    "  --nearest   give a colour the picture lacks the nearest of its 16\n"
    "              (least sum of squared red, green and blue differences,\n"
    "              the lower number on a tie) and say how many pixels moved\n"
    "  --force-file write into FILE even when it is plainly not a resource file\n";

}  // namespace

int RunImport(const Words& words, std::ostream& out) {
  CommandLine line(words, {.switches = {"--colours", "--nearest", kForceFile}});
  if (line.wantsHelp()) {
    out << kHelp;
    return kExitOk;
  }
  line.expectPositional(3, 3);
  const ImportChoices choices{.takeColours = line.has("--colours"),
                              .nearest = line.has("--nearest")};
  // Checked before FILE or the PNG is opened, so contradictory options fail whatever the files
  // hold.
  if (choices.takeColours && choices.nearest) {
    throw ToolFailure("--colours and --nearest do not go together: with --colours the PNG's "
                      "colours become the picture's");
  }
  const std::string& path = line.positional()[0];
  const std::string& pngPath = line.positional()[2];
  // The cast loses nothing: kMaxRecords is 65536, so the largest number accepted is 65535, the
  // most a uint16_t holds.
  uint16_t n = static_cast<uint16_t>(
      ParseNumber(line.positional()[1], 0, kMaxRecords - 1, "the record number"));

  // FILE is opened before the PNG is read, so trouble with FILE is reported first.
  RecordUpdate file(path, line.has(kForceFile));
  // The old record is needed, not just its place: its type, its custom colours and its other bytes
  // are the base for the import, and the PNG's colours are matched against it.
  resource::ImageRecord record = file.readRecord(n);
  PngImage image;
  // The limits are those of a picture at the largest scale, 112 x 16 = 1792 pixels wide and 93 x
  // 16 = 1488 high. An empty string means the PNG was read.
  std::string problem =
      ReadPng(pngPath, resource::kPictureWidth * kMaxScale, resource::kPictureHeight * kMaxScale,
              image);
  if (!problem.empty()) throw ToolFailure(pngPath + ": " + problem);
  ImportedPicture imported;
  // ImportPicture is not given the PNG's path, so the path is put in front of its message here.
  // The exit code is passed on, because a new failure made from the text alone would lose it.
  try {
    imported = ImportPicture(record, image, choices);
  } catch (const ToolFailure& failure) {
    throw ToolFailure(pngPath + ": " + failure.what(), failure.exitCode());
  }
  // The notes wait until the write has returned, so nobody reads about moved pixels or taken
  // colours for an import that failed.
  file.writeRecord(n, imported.record);
  for (const std::string& note : imported.notes) out << pngPath << ": " << note << '\n';
  out << file.path() << ": picture " << n << " imported from " << pngPath << '\n';
  return kExitOk;
}

}  // namespace qrb
