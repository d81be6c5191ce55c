// The recovery folder's contents: a resource file of kept pictures, oldest
// first, so the editor and qrb open it like any other, and an index beside
// it with one line for each kept picture: when it was kept, the file it came
// from, its picture number there and why it was discarded.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "resource/image_record.h"

namespace resource {

inline constexpr const char* kKeptPicturesFileName = "Resource.qrb";
inline constexpr const char* kKeptPicturesIndexName = "index.txt";
// The folder keeps this many pictures; a new one beyond them drops the oldest.
inline constexpr size_t kKeptPictureLimit = 151;

struct KeptPicture {
  std::string time;                // local time, 2026-12-22T07:44:44+0100
  std::string source;              // the full path of the file it came from
  std::optional<uint16_t> picture; // its number there
  std::string cause;               // load, undo, quit, close, signal or error
  ImageRecord record;              // exactly as a save would have written it
  // False for a record whose index line is missing or belongs to another
  // record; its time, source, picture and cause are then unknown.
  bool indexed = true;
};

// Reads what the folder keeps, oldest first: one entry for every whole
// record of the file. A folder or file that is not there keeps nothing.
// Returns why the folder could not be read, or nothing.
std::optional<std::string> ReadKeptPictures(const std::string& folder,
                                            std::vector<KeptPicture>& kept);

// Adds a picture as the newest, dropping the oldest beyond the limit. Makes
// the folder when it is missing. The file and the index are each written
// anew and renamed into place, so either holds the old contents or the new
// ones, whole. Returns why the picture could not be kept, or nothing.
std::optional<std::string> KeepPicture(const std::string& folder, const KeptPicture& picture);

// The current local time as the index writes it.
std::string KeepingTime();

}  // namespace resource
