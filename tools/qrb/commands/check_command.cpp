// qrb check: what a maintainer wants to know before trusting a file.
#include <ostream>

#include "tools/qrb/commands/command_line.h"
#include "tools/qrb/commands/commands.h"
#include "tools/qrb/files/resource_contents.h"
#include "tools/qrb/reports/record_summary.h"
#include "tools/qrb/tool_failure.h"

namespace qrb {

namespace {

// Reads the whole of FILE, prints one line for each doubtful thing it finds and turns the number
// of findings into the exit code. What concerns the file's size comes first, then each record is
// summarised and its type word and custom colours are tested. A finding does not stop the scan, so
// one run reports them all, and every branch that prints a finding must also raise the count,
// since the count alone decides the result.
constexpr const char* kHelp =
    "Usage: qrb check FILE\n"
    "Looks for what makes a resource file doubtful and reports each finding on\n"
    "one line:\n"
    "  - a file that is plainly not one: a size that is not a whole number of\n"
    "    records and a first type word other than 105, 112 and 0;\n"
    "  - a size that is not a whole number of 5537-byte records;\n"
    "  - type words other than 105 (Norm) and 112 (Over), which the editor shows\n"
    "    as Over;\n"
    "  - custom colour levels above 63, which show and save as their low six bits.\n"
    "Exit code 1 when anything is found, 0 when the file is clean.\n";

}  // namespace

int RunCheck(const Words& words, std::ostream& out) {
  CommandLine line(words, {});
  if (line.wantsHelp()) {
    out << kHelp;
    return kExitOk;
  }
  line.expectPositional(1, 1);
  ResourceContents contents = ReadResourceContents(line.positional()[0]);
  const std::string& path = contents.path;

  uint32_t findings = 0;
  // The two size messages exclude each other, so a file that is plainly not a resource counts once
  // here and not also for its trailing bytes. The record loop still runs over whatever records
  // were read.
  if (contents.notResource) {
    ++findings;
    out << path << ": not a resource file: " << *contents.notResource << '\n';
  } else if (contents.trailingBytes != 0) {
    ++findings;
    // With records of 5537 bytes, a file of 11100 bytes reads as 2 records (11074 bytes) and 26
    // bytes more.
    out << path << ": size " << contents.sizeInBytes
        << " bytes is not a whole number of records: " << contents.records.size()
        << " records of " << resource::kImageRecordSize << " bytes and " << contents.trailingBytes
        << " bytes more\n";
  }
  for (size_t n = 0; n < contents.records.size(); ++n) {
    RecordSummary summary = SummariseRecord(contents.records[n]);
    // Zero is a finding here as well, so the all-zero records that import adds when it extends a
    // file are each reported.
    if (summary.typeWord != resource::kNormalPicture &&
        summary.typeWord != resource::kOverlayPicture) {
      ++findings;
      out << "record " << n << ": type word " << summary.typeWord
          << " is neither 105 (Norm) nor 112 (Over); the editor shows it as Over\n";
    }
    for (const CustomColourLevels& colour : summary.customColours) {
      // One finding per colour, not per level: red 70 and green 80 in the same colour count once.
      // Only the low six bits show, so 70 shows as 6.
      if (!AnyLevelAbove63(colour)) continue;
      ++findings;
      out << "record " << n << ": custom colour " << int{colour.slot} << " has levels "
          << int{colour.red} << ' ' << int{colour.green} << ' ' << int{colour.blue}
          << " (red green blue) above 63; it shows and saves as " << ShownLevelsText(colour)
          << '\n';
    }
  }
  if (findings == 0) {
    out << path << ": " << contents.records.size() << " records, no problems found\n";
    return kExitOk;
  }
  out << path << ": " << findings << (findings == 1 ? " problem" : " problems") << " found\n";
  return kExitProblemFound;
}

}  // namespace qrb
