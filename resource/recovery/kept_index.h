// The recovery folder's index.txt: a first line that marks the folder as a
// recovery folder, then one line for each kept picture, oldest first, its
// fields separated by tabs:
//   time, source path, picture number, cause, fingerprint, run
// The fingerprint ties a line to its record in Resource.qrb; the run is "-"
// for an ordinary kept picture. The index of the first version had no
// marking line and no run field; its lines read as ordinary kept pictures.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "resource/image_record.h"
#include "resource/recovery/kept_picture.h"

namespace resource {

inline constexpr std::string_view kKeptIndexMarker = "EditQRB recovery index 2";

struct KeptIndexLine {
  std::string time;
  std::string source;
  std::optional<uint16_t> picture;
  std::string cause;
  std::string run;
  std::string fingerprint;
  bool known = true;  // false for a line written for a record of no known line
};

struct KeptIndex {
  bool marked = false;         // its first line is the marker
  size_t unreadable = 0;       // lines, besides the marker, that are no index line
  std::vector<KeptIndexLine> lines;
};

KeptIndex ParseKeptIndex(std::string_view text);

// A kept picture's line, its line end included, with its record's
// fingerprint.
std::string KeptIndexLineText(const KeptPicture& picture, const std::string& fingerprint);

// The whole index for these kept pictures, the marker first;
// fingerprints[i] is kept[i]'s.
std::string KeptIndexText(const std::vector<KeptPicture>& kept,
                          const std::vector<std::string>& fingerprints);

// A short fingerprint of a record, so that an index line is known to go
// with the record beside it.
std::string RecordFingerprint(const ImageRecord& record);

// RecordFingerprint of each kept picture's record, several at a time.
std::vector<std::string> RecordFingerprints(const std::vector<KeptPicture>& kept);

}  // namespace resource
