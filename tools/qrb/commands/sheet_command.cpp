// qrb sheet: a contact sheet of every picture in a file.
#include <algorithm>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "tools/qrb/commands/command_line.h"
#include "tools/qrb/commands/commands.h"
#include "tools/qrb/drawing/contact_sheet.h"
#include "tools/qrb/files/resource_contents.h"
#include "tools/qrb/import_export/picture_export.h"
#include "tools/qrb/png/png_file.h"
#include "tools/qrb/tool_failure.h"

namespace qrb {

namespace {

// Draws all the records of a file as a numbered grid, on one PNG or on several when one would grow
// too large. The number of sheets follows from how many pictures fit on one at the chosen scale,
// and all the names are made and checked before the first sheet is drawn. Sheets are then rendered
// and written one at a time, so only one canvas is held in memory.
constexpr const char* kHelp =
    "Usage: qrb sheet FILE OUT.png [--scale K] [--force]\n"
    "Writes a contact sheet of every whole record of FILE (or of the\n"
    "Resource.qrb in the folder FILE): the pictures in a grid, ten to a row, in\n"
    "the colours the editor shows, each with its record number under it.\n"
    "OUT.png appears whole or not at all. A file too large for one sheet of\n"
    "100 million pixels is laid out over several, OUT-0.png, OUT-1.png, ...\n"
    "  --scale K   every pixel of the sheet as a K x K block (1 to 16, default 1)\n"
    "  --force     replace an existing OUT.png (never FILE itself)\n";

// The name of sheet n of a file laid out over several: OUT-n.png, n padded
// with zeros to the width of the last one, so that the names sort in order.
std::string SheetName(const std::string& path, size_t n, size_t sheets) {
  const size_t slash = path.rfind('/');
  size_t dot = path.rfind('.');
  // The number goes before the extension, and three cases count as having none: no dot at all, a
  // dot in a folder's name, and a dot that starts the file's name. So out.png gives out-0.png,
  // a.b/out gives a.b/out-0, and dir/.png gives dir/.png-0.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash) ||
      dot == (slash == std::string::npos ? 0 : slash + 1)) {
    dot = path.size();
  }
  const std::string digits = std::to_string(n);
  // For 12 sheets the last is 11, so the width is 2 and sheet 3 becomes OUT-03.png. As n is below
  // sheets, the subtraction that follows cannot wrap.
  const size_t width = std::to_string(sheets - 1).size();
  return path.substr(0, dot) + "-" + std::string(width - digits.size(), '0') + digits +
         path.substr(dot);
}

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
  OutputRules rules{.replace = line.has("--force"), .howToReplace = kForceReplaces,
                    .source = contents.identity};
  const std::vector<resource::ImageRecord>& records = contents.records;
  if (records.empty()) {
    // Asked even though nothing will be written, so an output path that is refused is reported
    // ahead of the empty file.
    RequireWritable(sheetPath, rules);
    throw ToolFailure(path + " holds no whole record to show");
  }

  const size_t perSheet = PicturesPerSheet(records.size(), scale);
  // Rounds up: 2500 records at 1000 to a sheet make (2500 + 999) / 1000 = 3 sheets.
  const size_t sheets = (records.size() + perSheet - 1) / perSheet;
  std::vector<std::string> names;
  for (size_t n = 0; n < sheets; ++n) {
    // A single sheet keeps the name exactly as given; only several get numbers.
    names.push_back(sheets == 1 ? sheetPath : SheetName(sheetPath, n, sheets));
  }
  // Every name is looked at before the first is written, as by export --all.
  for (const std::string& name : names) RequireWritable(name, rules);
  for (size_t n = 0; n < sheets; ++n) {
    const size_t first = n * perSheet;
    // The last sheet may be short. With 2500 records at 1000 to a sheet it starts at 2000 and
    // takes 500; without the min the span would run past the end of the records.
    const auto shown = std::span(records).subspan(first, std::min(perSheet, records.size() - first));
    // Passing first keeps the numbers under the pictures those of the file instead of starting
    // again at 0 on each sheet.
    const RgbCanvas sheet = RenderContactSheet(shown, scale, first);
    std::string problem =
        WriteRgbPng(names[n], sheet.width(), sheet.height(), sheet.samples(), rules);
    // Stops at the first sheet that fails; those written before it are not removed here.
    if (!problem.empty()) throw ToolFailure("cannot write " + names[n] + ": " + problem);
  }
  out << path << ": sheet of " << records.size() << " pictures written to ";
  if (sheets == 1) {
    out << sheetPath << '\n';
  } else {
    out << sheets << " sheets of up to " << perSheet << ", " << names.front() << " to "
        << names.back() << '\n';
  }
  return kExitOk;
}

}  // namespace qrb
