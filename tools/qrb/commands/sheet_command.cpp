// qrb sheet: a contact sheet of every picture in a file.
#include <ostream>

#include "tools/qrb/commands/command_line.h"
#include "tools/qrb/commands/commands.h"
#include "tools/qrb/drawing/contact_sheet.h"
#include "tools/qrb/files/resource_contents.h"
#include "tools/qrb/import_export/picture_export.h"
#include "tools/qrb/png/png_file.h"
#include "tools/qrb/tool_failure.h"

namespace qrb {

namespace {

constexpr const char* kHelp =
    "Usage: qrb sheet FILE OUT.png [--scale K] [--force]\n"
    "Writes a contact sheet of every whole record of FILE (or of the\n"
    "Resource.qrb in the folder FILE): the pictures in a grid, ten to a row, in\n"
    "the colours the editor shows, each with its record number under it.\n"
    "OUT.png appears whole or not at all.\n"
    "  --scale K   every pixel of the sheet as a K x K block (1 to 16, default 1)\n"
    "  --force     replace an existing OUT.png (never FILE itself)\n";

}  // namespace

int RunSheet(const Words& words, std::ostream& out) {
  CommandLine line(words, {.switches = {"--force"}, .withValue = {"--scale"}});
  if (line.wantsHelp()) {
    out << kHelp;
    return kExitOk;
  }
  uint32_t scale = line.number("--scale", 1, kMaxScale, 1);
  line.expectPositional(2, 2);
  const std::string& sheetPath = line.positional()[1];
  ResourceContents contents = ReadResourceContents(line.positional()[0]);
  const std::string& path = contents.path;
  // Needs the file to have been read already, as its identity goes into the rules. That is what
  // lets them refuse FILE itself as the output, even with --force.
  OutputRules rules{.replace = line.has("--force"), .howToReplace = kForceReplaces,
                    .source = contents.identity};
  // An output that cannot be written is refused before the costly drawing starts.
  RequireWritable(sheetPath, rules);
  if (contents.records.empty()) throw ToolFailure(path + " holds no whole record to show");

  SheetSize size = ContactSheetSize(contents.records.size());
  // The first factor is widened to 64 bits, and as the product is taken from left to right, the
  // rest follows in 64 bits too. Scale counts twice, once per side: a scale of 16 means 256 times
  // the pixels.
  uint64_t pixels = uint64_t{size.width} * scale * size.height * scale;
  // Tested before the canvas exists. At three bytes a pixel, the limit of 100,000,000 pixels
  // already stands for 300,000,000 bytes of samples.
  if (pixels > kMaxSheetPixels) {
    throw ToolFailure("the sheet would be " + std::to_string(uint64_t{size.width} * scale) +
                      " x " + std::to_string(uint64_t{size.height} * scale) +
                      " pixels, too large; try a smaller --scale");
  }
  RgbCanvas sheet = RenderContactSheet(contents.records, scale);
  std::string problem =
      WriteRgbPng(sheetPath, sheet.width(), sheet.height(), sheet.samples(), rules);
  // An empty text means success; the report below is printed after that alone.
  if (!problem.empty()) throw ToolFailure("cannot write " + sheetPath + ": " + problem);
  out << path << ": sheet of " << contents.records.size() << " pictures written to " << sheetPath
      << '\n';
  return kExitOk;
}

}  // namespace qrb
