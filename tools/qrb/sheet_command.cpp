// qrb sheet: a contact sheet of every picture in a file.
#include <ostream>

#include "tools/qrb/command_line.h"
#include "tools/qrb/commands.h"
#include "tools/qrb/contact_sheet.h"
#include "tools/qrb/picture_export.h"
#include "tools/qrb/png_file.h"
#include "tools/qrb/resource_contents.h"
#include "tools/qrb/tool_failure.h"

namespace qrb {

namespace {

// Carries one subcommand from its words to a PNG: parse the options, read the records, check the
// size, render, write, report. Problems found here leave as a ToolFailure with its default exit
// code, 2, and the success line is printed only once the file is written.
constexpr const char* kHelp =
    "Usage: qrb sheet FILE OUT.png [--scale K]\n"
    "Writes a contact sheet of every whole record of FILE: the pictures in a\n"
    "grid, ten to a row, in the colours the editor shows, each with its record\n"
    "number under it.\n"
    "  --scale K   every pixel of the sheet as a K x K block (1 to 16, default 1)\n";

}  // namespace

int RunSheet(const Words& words, std::ostream& out) {
  CommandLine line(words, {.withValue = {"--scale"}});
  // Answered before the scale and the two paths are checked, so asking for help needs neither.
  if (line.wantsHelp()) {
    out << kHelp;
    return kExitOk;
  }
  uint32_t scale = line.number("--scale", 1, kMaxScale, 1);
  line.expectPositional(2, 2);
  const std::string& path = line.positional()[0];
  const std::string& sheetPath = line.positional()[1];
  ResourceContents contents = ReadResourceContents(path);
  if (contents.records.empty()) throw ToolFailure(path + " holds no whole record to show");

  SheetSize size = ContactSheetSize(contents.records.size());
  // The leading uint64_t makes the whole product 64-bit. The scale counts twice, so 4 means 16
  // times the pixels; testing before rendering means an oversized sheet is never built.
  uint64_t pixels = uint64_t{size.width} * scale * size.height * scale;
  if (pixels > kMaxSheetPixels) {
    throw ToolFailure("the sheet would be " + std::to_string(uint64_t{size.width} * scale) +
                      " x " + std::to_string(uint64_t{size.height} * scale) +
                      " pixels, too large; try a smaller --scale");
  }
  RgbCanvas sheet = RenderContactSheet(contents.records, scale);
  std::string problem = WriteRgbPng(sheetPath, sheet.width(), sheet.height(), sheet.samples());
  if (!problem.empty()) throw ToolFailure("cannot write " + sheetPath + ": " + problem);
  out << path << ": sheet of " << contents.records.size() << " pictures written to " << sheetPath
      << '\n';
  return kExitOk;
}

}  // namespace qrb
