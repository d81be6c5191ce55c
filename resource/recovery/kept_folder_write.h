// Writing a change into the recovery folder's two files, under its lock,
// so that a stop at any step (a kill, a failed write, a power cut) leaves
// every record with its line. A line goes with the next record of its
// fingerprint and a line left over costs nothing, so each change adds the
// lines of what it adds before it changes the records, and takes away the
// lines of what went only after:
//
// - the newest record replaced (a standing keep, the common change): the
//   new line twice at the end of the index, the new record after the old
//   one, the new record over the old one, the file cut to its length, then
//   the old line becomes the new one and the two new lines line ends, room
//   for the next change's lines (readers pass over empty lines);
// - a record added while the folder has room: its line, then the record;
// - any other change: the index written anew with the old lines and the
//   new one, the records written anew, the index written anew with their
//   lines (a fresh folder: the index, then the records).
//
// The first two write only the record and the lines that change, in place;
// every step is on the disk before the next, and a failed write is undone,
// so the folder holds what it held before the step. Written anew means
// written beside, put on the disk and renamed into place.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "resource/recovery/kept_folder.h"

namespace resource {

// The change to `before` (read under the lock): the kept pictures `taken`
// marks go, then `added` (when given) comes as the newest, and the oldest
// go beyond the limit.
struct KeptChange {
  std::vector<bool> taken;
  std::optional<KeptPicture> added;
};

std::optional<std::string> WriteKeptChange(const std::string& folder,
                                           const KeptFolderContents& before,
                                           const KeptChange& change);

// For tests that stop a change part way: called before each step that
// changes a file of the folder, with the step's number in the change
// (from 0). Null calls nothing.
void SetKeptFolderStepHook(std::function<void(int)> hook);

}  // namespace resource
