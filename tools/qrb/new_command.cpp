// qrb new: an empty resource file to start from.
#include <ostream>

#include "tools/qrb/command_line.h"
#include "tools/qrb/commands.h"
#include "tools/qrb/record_store.h"
#include "tools/qrb/resource_contents.h"
#include "tools/qrb/tool_failure.h"

namespace qrb {

namespace {

// The help text below repeats this number as plain text, so the two must change together.
constexpr uint32_t kDefaultRecords = 151;

constexpr const char* kHelp =
    "Usage: qrb new FILE [--records N]\n"
    "Creates FILE with N all-zero records (default 151, as many as the editor\n"
    "and the viewer address). An existing FILE is never overwritten.\n"
    "  --records N   the number of records, 0 to 65536\n";

}  // namespace

// Help is answered before the count and the file name are read, so it needs neither. Nothing here
// looks for an existing FILE: the promise not to overwrite rests on CreateZeroFile.
int RunNew(const Words& words, std::ostream& out) {
  CommandLine line(words, {.withValue = {"--records"}});
  if (line.wantsHelp()) {
    out << kHelp;
    return kExitOk;
  }
  uint32_t count = line.number("--records", 0, kMaxRecords, kDefaultRecords);
  // Exactly one name is required before the first is read below.
  line.expectPositional(1, 1);
  const std::string& path = line.positional()[0];
  CreateZeroFile(path, count);
  out << path << ": " << count << " all-zero records written\n";
  return kExitOk;
}

}  // namespace qrb
