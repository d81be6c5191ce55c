// qrb import: a picture in from a PNG file, written only when all is well.
#include <ostream>

#include "resource/image_pixels.h"
#include "tools/qrb/command_line.h"
#include "tools/qrb/commands.h"
#include "tools/qrb/picture_import.h"
#include "tools/qrb/png_file.h"
#include "tools/qrb/record_store.h"
#include "tools/qrb/resource_contents.h"
#include "tools/qrb/tool_failure.h"

namespace qrb {

namespace {

constexpr const char* kHelp =
    "Usage: qrb import FILE N IN.png [--colours]\n"
    "Writes picture N of FILE from a 112 x 93 PNG. An indexed PNG gives each\n"
    "pixel's colour by its palette index (0 to 15). A true-colour PNG may use\n"
    "only the 16 colours the picture shows; a colour that two of them share\n"
    "cannot be told apart, so such a pixel needs an indexed PNG. Only the\n"
    "picture changes: its type and every other byte of the record stay. A number\n"
    "beyond the end of FILE extends it with all-zero records. FILE changes only\n"
    "when the whole import succeeds.\n"
    "  --colours   also take the five custom colours from palette entries 8, 4,\n"
    "              12, 2 and 10 of an indexed PNG, each level the nearest\n"
    "              six-bit one\n";

}  // namespace

int RunImport(const Words& words, std::ostream& out) {
  CommandLine line(words, {.switches = {"--colours"}});
  if (line.wantsHelp()) {
    out << kHelp;
    return kExitOk;
  }
  line.expectPositional(3, 3);
  const std::string& path = line.positional()[0];
  const std::string& pngPath = line.positional()[2];
  // The cast loses nothing: ParseNumber is given 65535 as the upper bound, the largest 16-bit
  // number.
  uint16_t n = static_cast<uint16_t>(
      ParseNumber(line.positional()[1], 0, kMaxRecords - 1, "the record number"));

  // Opened for writing before the PNG is looked at, so a resource file that cannot be written is
  // reported first. Opening changes nothing in it.
  RecordUpdate file(path);
  // The import starts from the record as it stands, because writeRecord replaces all its bytes.
  // For a number beyond the end that is a record of zeros.
  resource::ImageRecord record = file.readRecord(n);
  PngImage image;
  std::string problem =
      ReadPng(pngPath, resource::kPictureWidth, resource::kPictureHeight, image);
  if (!problem.empty()) throw ToolFailure(pngPath + ": " + problem);
  resource::ImageRecord imported;
  // Failures from here speak of the picture alone, so the PNG's path is put in front; the exit
  // code is carried over.
  try {
    imported = ImportPicture(record, image, line.has("--colours"));
  } catch (const ToolFailure& failure) {
    throw ToolFailure(pngPath + ": " + failure.what(), failure.exitCode());
  }
  // The only step that changes the file. It comes last, so that a PNG refused above leaves every
  // byte, and the file's length, as they were.
  file.writeRecord(n, imported);
  out << path << ": picture " << n << " imported from " << pngPath << '\n';
  return kExitOk;
}

}  // namespace qrb
