// qrb recover: the pictures EditQRB kept when it discarded unsaved changes,
// listed, drawn on a contact sheet, or put back into a resource file.
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <ostream>
#include <vector>

#include "platform/files/printable_text.h"
#include "resource/recovery/kept_pictures.h"
#include "resource/recovery/recovery_files.h"
#include "resource/recovery/recovery_place.h"
#include "tools/qrb/commands/command_line.h"
#include "tools/qrb/commands/commands.h"
#include "tools/qrb/drawing/contact_sheet.h"
#include "tools/qrb/files/record_store.h"
#include "tools/qrb/files/resource_contents.h"
#include "tools/qrb/png/png_file.h"
#include "tools/qrb/tool_failure.h"

namespace qrb {

namespace {

// Lists the pictures kept in a recovery folder, draws them on a sheet or writes one back into a
// resource file. RunRecover picks the task from --sheet and the positional words, Folder settles
// where to look, and ReadKept loads everything found there. A kept picture's number is its
// position in that result, so the list, the sheet and the put-back agree as long as the folder
// does not change between runs. Once the editor drops its oldest picture to make room, the later
// ones move down by one.
constexpr const char* kHelp =
    "Usage: qrb recover [--folder DIR]\n"
    "       qrb recover N FILE [PICTURE] [--folder DIR] [--force-file]\n"
    "       qrb recover --sheet OUT.png [--force] [--folder DIR]\n"
    "EditQRB keeps every picture it discards with unsaved changes (on a load,\n"
    "an undo, the end of the run), the last 151 of them, in its recovery folder:\n"
    "$XDG_STATE_HOME/EditQRB/recovery, or ~/.local/state/EditQRB/recovery, or\n"
    "the folder QRB_RECOVERY names.\n"
    "Without arguments, lists them oldest first: number, time, picture, cause\n"
    "and the file it came from. With N and FILE, writes kept picture N as\n"
    "picture PICTURE of FILE (its own number when left out), exactly as the\n"
    "editor's save would have; FILE changes only when the whole write succeeds.\n"
    "  --sheet OUT.png  a contact sheet of the kept pictures with their numbers\n"
    "  --force          replace an existing OUT.png (never the recovery folder's files)\n"
    "  --folder DIR     look in DIR instead of the recovery folder\n"
    "  --force-file     write into FILE even when it is plainly not a resource file\n";

// Stored text as the terminal may show it: a path may hold any byte.
std::string Shown(const std::string& text) { return platform::PrintableText(text); }

// A folder named on the command line must be there: a typing mistake is
// not an empty recovery folder.
std::string GivenFolder(const std::string& folder) {
  struct stat status {};
  // stat follows symbolic links, so a link to a folder is accepted as a folder.
  if (stat(folder.c_str(), &status) != 0) {
    throw ToolFailure("cannot look in " + Shown(folder) + ": " +
                      (errno == ENOENT ? std::string("no such folder") : std::strerror(errno)));
  }
  if (!S_ISDIR(status.st_mode)) {
    throw ToolFailure("cannot look in " + Shown(folder) + ": it is not a folder");
  }
  return folder;
}

// A folder given on the command line wins and the environment is not consulted, so --folder works
// even when QRB_RECOVERY is off. Otherwise the off setting is tested before the empty path, to
// give each its own message.
std::string Folder(const CommandLine& line) {
  if (line.has("--folder")) return GivenFolder(line.value("--folder"));
  const resource::RecoveryPlace place = resource::RecoveryPlaceFromEnvironment();
  if (place.off) throw ToolFailure("QRB_RECOVERY is off: no folder to look in (see --folder)");
  if (place.folder.empty()) throw ToolFailure("no recovery folder: " + place.problem);
  return place.folder;
}

std::vector<resource::KeptPicture> ReadKept(const std::string& folder) {
  std::vector<resource::KeptPicture> kept;
  // ReadKeptPictures fills the vector and returns a reason only on failure. An empty folder is no
  // failure here: List says so in plain words, while the sheet and the put-back refuse it.
  if (auto why = resource::ReadKeptPictures(folder, kept)) throw ToolFailure(*why);
  return kept;
}

void List(const std::string& folder, const std::vector<resource::KeptPicture>& kept,
          std::ostream& out) {
  if (kept.empty()) {
    out << "no pictures kept in " << Shown(folder) << '\n';
    return;
  }
  out << kept.size() << (kept.size() == 1 ? " picture" : " pictures") << " kept in "
      << Shown(folder) << ", oldest first:\n";
  for (size_t n = 0; n < kept.size(); ++n) {
    const resource::KeptPicture& picture = kept[n];
    out << n << '\t';
    // A picture missing from the index has only its number to show, but it keeps its place in the
    // count and can still be put back by that number.
    if (!picture.indexed) {
      out << "(not in the index)\n";
      continue;
    }
    // The picture number is optional even for an indexed entry and prints as a question mark when
    // absent. Time, cause and source are stored text and pass through Shown before they reach the
    // terminal.
    out << Shown(picture.time) << '\t' << "picture "
        << (picture.picture ? std::to_string(*picture.picture) : "?") << '\t'
        << Shown(picture.cause) << '\t' << Shown(picture.source) << '\n';
  }
}

// The kept pictures of the folder looked in are never written over, even
// when it is not the recovery folder of the environment.
void RefuseKeptFiles(const std::string& path, const std::string& folder) {
  // This test stands apart from the output rules, so neither --force nor --force-file gets past
  // it.
  if (resource::IsRecoveryFolderFile(path, folder)) {
    throw ToolFailure("cannot write " + path + ": " + resource::kRecoveryFileRefusal);
  }
}

// The output path is refused or accepted before any kept picture is read, so a bad path costs no
// work. Both checks come before the only write.
void DrawSheet(const std::string& sheetPath, const std::string& folder, bool force,
               std::ostream& out) {
  const OutputRules rules{.replace = force, .howToReplace = kForceReplaces};
  RefuseKeptFiles(sheetPath, folder);
  RequireWritable(sheetPath, rules);
  const std::vector<resource::KeptPicture> kept = ReadKept(folder);
  if (kept.empty()) throw ToolFailure("no pictures are kept, so there is no sheet to draw");
  std::vector<resource::ImageRecord> records;
  // The records are copied in kept order, so the position of each on the sheet is the number that
  // List prints and PutBack takes.
  for (const resource::KeptPicture& picture : kept) records.push_back(picture.record);
  const RgbCanvas sheet = RenderContactSheet(records, 1);
  const std::string problem =
      WriteRgbPng(sheetPath, sheet.width(), sheet.height(), sheet.samples(), rules);
  if (!problem.empty()) throw ToolFailure("cannot write " + sheetPath + ": " + problem);
  out << "sheet of " << kept.size() << " kept pictures written to " << sheetPath << '\n';
}

// Writes the kept record whole, its type and colours included, where import would keep those of
// the record in FILE.
void PutBack(const CommandLine& line, const std::string& folder, std::ostream& out) {
  const std::vector<std::string>& words = line.positional();
  const std::vector<resource::KeptPicture> kept = ReadKept(folder);
  if (kept.empty()) throw ToolFailure("no pictures are kept");
  // The empty case has to be ruled out first, since size() - 1 would wrap around. With 151 kept
  // pictures N may be 0 to 150.
  const size_t n = ParseNumber(words[0], 0, static_cast<uint32_t>(kept.size() - 1),
                               "the kept picture's number");
  const resource::KeptPicture& picture = kept[n];
  uint16_t number = 0;
  // A PICTURE given on the command line comes before the picture's own number: "recover 3 FILE 20"
  // writes kept picture 3 as picture 20. Without either number there is no place to write to, and
  // guessing one could overwrite another picture.
  if (words.size() == 3) {
    number = static_cast<uint16_t>(ParseNumber(words[2], 0, kMaxRecords - 1, "the picture number"));
  } else if (picture.picture) {
    number = *picture.picture;
  } else {
    throw ToolFailure("kept picture " + words[0] + " has no number of its own: give PICTURE");
  }
  const std::string& path = words[1];
  // FILE is opened before the refusal because the test needs file.path(), the path that will
  // really be written. The refusal must stay ahead of writeRecord.
  RecordUpdate file(path, line.has(kForceFile));
  RefuseKeptFiles(file.path(), folder);
  file.writeRecord(number, picture.record);
  out << file.path() << ": picture " << number << " recovered from kept picture " << n << '\n';
}

}  // namespace

int RunRecover(const Words& words, std::ostream& out) {
  CommandLine line(words, {.switches = {"--force", kForceFile}, .withValue = {"--sheet", "--folder"}});
  if (line.wantsHelp()) {
    out << kHelp;
    return kExitOk;
  }
  // Tested before the positional words, because a sheet takes none and would otherwise be mistaken
  // for a request to list.
  if (line.has("--sheet")) {
    line.expectPositional(0, 0);
    DrawSheet(line.value("--sheet"), Folder(line), line.has("--force"), out);
    return kExitOk;
  }
  if (line.positional().empty()) {
    const std::string folder = Folder(line);
    List(folder, ReadKept(folder), out);
    return kExitOk;
  }
  // A single word ends here as bad usage, since a kept picture's number means nothing without a
  // FILE.
  line.expectPositional(2, 3);
  PutBack(line, Folder(line), out);
  return kExitOk;
}

}  // namespace qrb
