// One kept picture and the recovery folder's names and bound: what the
// folder's reading, its index and its changes share (kept_pictures.h says
// what the folder holds).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "resource/image_record.h"

namespace resource {

inline constexpr const char* kKeptPicturesFileName = "Resource.qrb";
inline constexpr const char* kKeptPicturesIndexName = "index.txt";
// The folder keeps this many pictures; a new one beyond them drops the oldest.
inline constexpr size_t kKeptPictureLimit = 151;
// The cause of a standing entry.
inline constexpr const char* kStandingCause = "unsaved";

struct KeptPicture {
  std::string time;                // local time, 2026-12-22T07:44:44+0100
  std::string source;              // the full path of the file it came from
  std::optional<uint16_t> picture; // its number there
  std::string cause;               // load, undo, quit, close, signal, error or unsaved
  ImageRecord record;              // exactly as a save would have written it
  // The run that keeps it standing (NewRunToken); empty for an ordinary
  // kept picture.
  std::string run;
  // False for a record whose index line is missing or belongs to another
  // record; its time, source, picture, cause and run are then unknown.
  bool indexed = true;
};

}  // namespace resource
