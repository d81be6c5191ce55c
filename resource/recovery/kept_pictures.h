// The recovery folder's contents: a resource file of kept pictures, oldest
// first, so the editor and qrb open it like any other, and an index beside
// it: a first line that marks the folder as a recovery folder, then one line
// for each kept picture: when it was kept, the file it came from, its
// picture number there, why it was discarded and, for a standing entry, the
// run that keeps it.
//
// A standing entry is the picture a run has open with unsaved changes, kept
// while the run goes on (cause "unsaved"): one for each run, source file and
// picture, replaced by the run's next standing keep, removed when the run
// saves or loads with nothing unsaved, and settled into an ordinary kept
// picture when the run discards it. One left by a run that was killed stays,
// and `qrb recover` lists it like any other; an old copy that a keep
// stopped part way left before it goes with the folder's next change.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "resource/image_record.h"
#include "resource/recovery/kept_picture.h"

namespace resource {

// Every reading is bounded: a folder is read only as far as it can hold
// (151 records, and their lines), so whatever it holds costs at most a few
// MB. A folder is taken as a recovery folder only when its index starts with
// the recovery mark (kept_index.h), or is the first version's index (no
// mark, every line an index line going with its record). Anything else
// named as the folder, someone's own Resource.qrb and index.txt, is never
// read as kept pictures nor changed: each call says so in one line.

// Reads what the folder keeps, oldest first: one entry for every whole
// record of the file. A folder or file that is not there keeps nothing.
// Returns why the folder could not be read (not a recovery folder, or a
// damaged one: more than it ever holds), or nothing.
std::optional<std::string> ReadKeptPictures(const std::string& folder,
                                            std::vector<KeptPicture>& kept);

// Adds a picture as the newest, dropping the oldest beyond the limit. Makes
// the folder when it is missing. The change is written so that a stop at
// any step leaves every record with its line (kept_folder_write.h); every
// change below is made the same way, under the folder's lock. A damaged recovery folder does not cost the picture: its two files
// are moved aside (Resource.qrb.damaged, index.txt.damaged, or -2, -3...),
// nothing of them lost, the picture starts a fresh folder, and *notice (when
// given) gets one line saying so; it is emptied otherwise. Returns why the
// picture could not be kept, or nothing.
std::optional<std::string> KeepPicture(const std::string& folder, const KeptPicture& picture,
                                       std::string* notice = nullptr);

// Keeps picture.run's standing entry of picture.source and picture.picture:
// the one there is taken out and the picture added as the newest, so the
// folder stays in the order of its times and a run's live entry is the last
// to be dropped. picture.cause should be kStandingCause; picture.run must
// not be empty. Entries of other runs are never touched.
std::optional<std::string> KeepStanding(const std::string& folder, const KeptPicture& picture,
                                        std::string* notice = nullptr);

// Removes that run's standing entry of source and picture, when there is
// one; a missing folder is left missing, a damaged one as it is.
std::optional<std::string> RemoveStanding(const std::string& folder, const std::string& run,
                                          const std::string& source, uint16_t picture);

// The picture is discarded: picture.run's standing entry of picture.source
// and picture.picture is taken out and the picture added as the newest
// ordinary kept picture, with its own time, cause and record (and no run).
// With no standing entry there, this is KeepPicture.
std::optional<std::string> SettleStanding(const std::string& folder, const KeptPicture& picture,
                                          std::string* notice = nullptr);

// Takes kept picture n (oldest first) out of the folder, when it still is
// the one with that record: a keep since the folder was read may have moved
// the others. Returns why it could not, or nothing.
std::optional<std::string> DropKeptPicture(const std::string& folder, size_t n,
                                           const ImageRecord& record);

// Whether the folder may hold kept pictures: every change above refuses,
// in one line, a folder (or a link to one) that is not the person's own or
// that others may write in, as other per-user state folders are treated,
// since whoever controls it could take or replace the pictures or hold the
// lock. A folder not there yet may: it is made private. Returns that line,
// or nothing.
std::optional<std::string> UnsafeRecoveryFolder(const std::string& folder);

// Makes a private folder (0700) beside one that may not be used, for the
// pictures to go instead: FOLDER-private, used again while it is the
// person's own, or else a new FOLDER-private-XXXXXX. Returns why it could
// not, or nothing.
std::optional<std::string> MakePrivateFolderBeside(const std::string& folder, std::string& made);

// A token naming this run among every run on the machine, alive or gone:
// the process number, the time it was made and a random part. Make it once
// at start and use it for every standing keep of the run.
std::string NewRunToken();

// The current local time as the index writes it.
std::string KeepingTime();

}  // namespace resource
