// qrb export: pictures out as PNG files, one or all.
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <ostream>

#include "tools/qrb/command_line.h"
#include "tools/qrb/commands.h"
#include "tools/qrb/picture_export.h"
#include "tools/qrb/resource_contents.h"
#include "tools/qrb/tool_failure.h"

namespace qrb {

namespace {

constexpr const char* kHelp =
    "Usage: qrb export FILE N OUT.png [--scale K]\n"
    "       qrb export FILE --all DIR [--scale K]\n"
    "Writes picture N of FILE as a 112 x 93 indexed PNG. Its 16 palette entries\n"
    "are the picture's colours as the editor shows them, so pixel index v is\n"
    "picture colour v. With --all, every whole record goes into DIR (made when\n"
    "missing) as 000.png, 001.png, ... in record order.\n"
    "  --scale K   every pixel as a K x K block (1 to 16, default 1)\n";

// Pads to the width of the highest number, count - 1, and to at least three digits, so that
// sorting the names by text keeps record order. With 1001 records the last is 1000, the width is 4
// and record 7 becomes 0007.png. The count must be at least 1, or count - 1 wraps round; the loop
// in RunExport calls this only when there is a record.
std::string NumberedName(size_t n, size_t count) {
  std::string digits = std::to_string(n);
  size_t width = std::max<size_t>(3, std::to_string(count - 1).size());
  return std::string(width - std::min(width, digits.size()), '0') + digits + ".png";
}

}  // namespace

int RunExport(const Words& words, std::ostream& out) {
  CommandLine line(words, {.switches = {"--all"}, .withValue = {"--scale"}});
  if (line.wantsHelp()) {
    out << kHelp;
    return kExitOk;
  }
  uint32_t scale = line.number("--scale", 1, kMaxScale, 1);
  bool all = line.has("--all");
  line.expectPositional(all ? 2 : 3, all ? 2 : 3);
  const std::string& path = line.positional()[0];
  // Read before the folder is made, so a resource file that cannot be read leaves no empty folder
  // behind.
  ResourceContents contents = ReadResourceContents(path);

  if (all) {
    const std::string& directory = line.positional()[1];
    // An existing name is accepted, so a second run can export into the same folder. mkdir makes
    // one level only: a missing parent ends the command here.
    if (mkdir(directory.c_str(), 0777) != 0 && errno != EEXIST) {
      throw ToolFailure("cannot make directory " + directory + ": " + SystemReason());
    }
    for (size_t n = 0; n < contents.records.size(); ++n) {
      ExportPicture(contents.records[n], scale,
                    directory + "/" + NumberedName(n, contents.records.size()));
    }
    out << path << ": " << contents.records.size() << " pictures written to " << directory
        << '\n';
    return kExitOk;
  }

  // The bound here is what a record number can be at all; whether this file has the record is
  // checked next, against its whole records.
  uint32_t n = ParseNumber(line.positional()[1], 0, kMaxRecords - 1, "the record number");
  if (n >= contents.records.size()) {
    throw ToolFailure(path + " has no record " + std::to_string(n) + " (it holds " +
                      std::to_string(contents.records.size()) + " whole records)");
  }
  ExportPicture(contents.records[n], scale, line.positional()[2]);
  out << path << ": picture " << n << " written to " << line.positional()[2] << '\n';
  return kExitOk;
}

}  // namespace qrb
