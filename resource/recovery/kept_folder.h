// What a folder named as the recovery folder holds, read with a bound, and
// whether it is one: the keeping code's view of the folder before it reads
// or changes it.
#pragma once

#include <string>
#include <vector>

#include "resource/recovery/kept_picture.h"

namespace resource {

enum class KeptFolderState : uint8_t {
  Empty,         // neither file is there: a folder to start
  Recovery,      // its index carries the mark, and it is within bounds
  FirstVersion,  // an unmarked index of the first version, every line an index line
  Damaged,       // marked, but more than the folder ever holds, or lines that are none
  Foreign,       // anything else: someone's own files, left alone
  Unreadable,    // a file there cannot be read
};

struct KeptFolderContents {
  KeptFolderState state = KeptFolderState::Empty;
  std::string problem;            // why it is damaged, foreign or unreadable, in one line
  std::vector<KeptPicture> kept;  // for Recovery and FirstVersion, oldest first
  std::vector<std::string> fingerprints;  // kept[i]'s record's
  std::string index;                      // index.txt as it was read
};

// A change stopped part way may leave a record more than the folder keeps
// and two lines more (kept_folder_write.h); a folder holding more is
// damaged.
inline constexpr size_t kKeptRecordsBound = kKeptPictureLimit + 1;
inline constexpr size_t kKeptLinesBound = kKeptPictureLimit + 2;
// The index is never longer than this: those lines of the longest path.
inline constexpr size_t kKeptIndexLimit = 2u << 20;

// Reads at most the bounds of both files, whatever they hold.
KeptFolderContents InspectKeptFolder(const std::string& folder);

std::string InKeptFolder(const std::string& folder, const char* name);

}  // namespace resource
