/*
 * Picks the subcommand named by the first argument, runs it and turns its failures into an exit
 * code. RunQrb answers a missing command or a plea for help itself; otherwise it searches the
 * kSubcommands table and hands the remaining words to the matching function. The usage text is
 * built from the same table, so a new row both runs and is listed.
 */
#include "tools/qrb/qrb_tool.h"

#include <algorithm>
#include <array>
#include <exception>
#include <string_view>

#include "tools/qrb/commands/commands.h"
#include "tools/qrb/tool_failure.h"

namespace qrb {

namespace {

struct Subcommand {
  const char* name;
  const char* summary;
  int (*run)(const Words&, std::ostream&);
};

// The order of the rows is their order in the usage text. The size is spelled out, so a new row
// also means raising the 9.
constexpr std::array<Subcommand, 9> kSubcommands = {{
    {"info", "records, types, custom colours and colour counts", RunInfo},
    {"check", "look for anything that makes a file doubtful", RunCheck},
    {"export", "write pictures as PNG files", RunExport},
    {"import", "write a picture from a PNG file", RunImport},
    {"sheet", "a contact sheet of every picture in one PNG", RunSheet},
    {"new", "a new file of blank Norm pictures", RunNew},
    {"sample", "write a sample Resource.qrb of 151 pictures", RunSample},
    {"recover", "list or put back the pictures EditQRB kept", RunRecover},
    {"thumbnail", "a file manager's thumbnail of the first pictures", RunThumbnail},
}};

// The width of the names' column: the longest name and two spaces.
constexpr size_t kNameColumn = 11;
// WriteOverview subtracts a name's length from kNameColumn in unsigned arithmetic, so a name too
// long would wrap round to an enormous padding. "thumbnail" just fits: 9 + 2 = 11.
static_assert(std::all_of(kSubcommands.begin(), kSubcommands.end(), [](const Subcommand& c) {
  return std::string_view(c.name).size() + 2 <= kNameColumn;
}));

void WriteOverview(std::ostream& out) {
  out << "Usage: qrb COMMAND ARGUMENTS...\n"
         "Looks after Resource.qrb files, the picture files of EditQRB and Kaboomer.\n\n"
         "Commands:\n";
  for (const Subcommand& command : kSubcommands) {
    out << "  " << command.name << std::string(kNameColumn - std::string(command.name).size(), ' ')
        << command.summary << '\n';
  }
  out << "\n\"qrb COMMAND --help\" tells more. Exit codes: 0 ok, 1 a problem found, "
         "2 bad usage or input.\n";
}

}  // namespace

int RunQrb(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
  if (arguments.empty()) {
    WriteOverview(err);
    return kExitBadInput;
  }
  const std::string& name = arguments[0];
  if (name == "--help" || name == "-h" || name == "help") {
    WriteOverview(out);
    return kExitOk;
  }
  for (const Subcommand& command : kSubcommands) {
    if (name != command.name) continue;
    try {
      return command.run(Words(arguments.begin() + 1, arguments.end()), out);
    } catch (const ToolFailure& failure) {
      // Pushes out what the command has already reported, so that it comes before the failure line
      // when both streams share a terminal.
      out.flush();
      err << "qrb " << name << ": " << failure.what() << '\n';
      return failure.exitCode();
    } catch (const std::exception& failure) {
      out.flush();
      err << "qrb " << name << ": " << failure.what() << '\n';
      return kExitBadInput;
    }
  }
  err << "qrb: unknown command \"" << name << "\" (qrb --help lists the commands)\n";
  return kExitBadInput;
}

}  // namespace qrb
