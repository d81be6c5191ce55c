// qrb export: pictures out as PNG files, one or all.
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <ostream>
#include <vector>

#include "tools/qrb/commands/command_line.h"
#include "tools/qrb/commands/commands.h"
#include "tools/qrb/files/output_file.h"
#include "tools/qrb/files/resource_contents.h"
#include "tools/qrb/import_export/picture_export.h"
#include "tools/qrb/reports/progress.h"
#include "tools/qrb/tool_failure.h"

namespace qrb {

namespace {

// Writes pictures of a resource file as PNGs, either one record to a named file or all records to
// numbered files in a folder. The --all switch decides how many positional words are expected, how
// much of FILE is read and which half of the command runs. Both halves share one set of output
// rules and ask whether the output may be written before they export anything.
constexpr const char* kHelp =
    "Usage: qrb export FILE N OUT.png [--scale K] [--force]\n"
    "       qrb export FILE --all DIR [--scale K] [--force]\n"
    "Writes picture N of FILE (or of the Resource.qrb in the folder FILE) as a\n"
    "112 x 93 indexed PNG. Its 16 palette entries are the picture's colours as\n"
    "the editor shows them, so pixel index v is picture colour v. With --all,\n"
    "every whole record goes into DIR (made when missing) as 000.png, 001.png,\n"
    "... in record order. Each PNG appears whole or not at all.\n"
    "  --scale K   every pixel as a K x K block (1 to 16, default 1)\n"
    "  --force     replace existing PNGs (never FILE itself)\n";

// The width is that of the last number, count - 1, but at least three: picture 7 of 151 is
// 007.png, and of 1500 it is 0007.png. This makes the names sort in record order. A count of 0
// would wrap, but the caller only asks while it has a record.
std::string NumberedName(size_t n, size_t count) {
  std::string digits = std::to_string(n);
  size_t width = std::max<size_t>(3, std::to_string(count - 1).size());
  return std::string(width - std::min(width, digits.size()), '0') + digits + ".png";
}

}  // namespace

int RunExport(const Words& words, std::ostream& out) {
  CommandLine line(words, {.switches = {"--all", "--force"}, .withValue = {"--scale"}});
  if (line.wantsHelp()) {
    out << kHelp;
    return kExitOk;
  }
  // The scale applies to both forms, so it is read before they part.
  uint32_t scale = line.number("--scale", 1, kMaxScale, 1);
  bool all = line.has("--all");
  line.expectPositional(all ? 2 : 3, all ? 2 : 3);
  // One picture is read alone, whatever the file's size.
  const uint32_t n =
      all ? 0 : ParseNumber(line.positional()[1], 0, kMaxRecords - 1, "the record number");
  // The record number has been parsed by now, so a malformed one fails before FILE is read.
  ResourceContents contents = all ? ReadResourceContents(line.positional()[0])
                                  : ReadOneRecord(line.positional()[0], n);
  const std::string& path = contents.path;
  // The identity of FILE travels with the rules so that an output path that leads back to FILE can
  // be told apart from other existing files, even under --force.
  OutputRules rules{.replace = line.has("--force"), .howToReplace = kForceReplaces,
                    .source = contents.identity};

  if (all) {
    const std::string& directory = line.positional()[1];
    // A directory that already exists is fine. Only the last folder of the path is made, so a
    // missing parent ends in the failure below.
    if (mkdir(directory.c_str(), 0777) != 0 && errno != EEXIST) {
      throw ToolFailure("cannot make directory " + directory + ": " + SystemReason());
    }
    std::vector<std::string> names;
    for (size_t n = 0; n < contents.records.size(); ++n) {
      names.push_back(directory + "/" + NumberedName(n, contents.records.size()));
    }
    // Every name is looked at before the first is written, so a refusal
    // leaves the folder as it was.
    for (const std::string& name : names) RequireWritable(name, rules);
    // Leftovers are cleared once for the whole directory, after every name has passed, and the
    // flag is then turned off so that the rules handed to each export no longer ask for it.
    RemoveLeftovers(directory);
    rules.removeLeftovers = false;
    {
      // The inner block ends the life of the progress display before the summary line is written.
      Progress progress("qrb export", names.size(), "pictures");
      for (size_t n = 0; n < contents.records.size(); ++n) {
        ExportPicture(contents.records[n], scale, names[n], rules);
        progress.Reached(n + 1);
      }
    }
    out << path << ": " << contents.records.size() << " pictures written to " << directory
        << '\n';
    return kExitOk;
  }

  // The number was only checked against the largest a file may have, so whether this file holds
  // the record is settled here, before RecordNumber fetches it.
  RequireRecord(contents, n);
  const std::string& pngPath = line.positional()[2];
  RequireWritable(pngPath, rules);
  ExportPicture(RecordNumber(contents, n), scale, pngPath, rules);
  out << path << ": picture " << n << " written to " << pngPath << '\n';
  return kExitOk;
}

}  // namespace qrb
