// What the viewer takes from its command line:
//   Kaboomer [directory [picture number]]
// Further arguments are ignored.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pc/counted_string.h"

namespace viewer {

inline constexpr uint16_t kLastPicture = 150;

// The usage text, written as it stands.
inline constexpr std::string_view kUsageText =
    "Usage:\n\r\nShowQRB <\\Path_To_Resource.QRB> <Image Number>\r\n";

struct CommandLine {
  // A second character "?" in the first argument asks for the usage text.
  bool showUsage = false;
  // Empty, or ending in "\" or ":".
  platform::CountedString resourceDirectory;
  // True when a picture number from 0 to 150 was given.
  bool singlePicture = false;
  uint16_t pictureNumber = 0;
};

// Arguments without the program name. Each is taken as a counted string, so
// only its first 255 characters count.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// The resource file in the directory, "Resource.QRB" appended, cut to 255.
platform::CountedString ResourceFileName(const platform::CountedString& directory);

}  // namespace viewer
