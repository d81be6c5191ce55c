// Maps a file name as a DOS program builds it to a host path.
//   - "\" and "/" both separate components;
//   - a leading drive letter with its colon is dropped: "C:Resource.qrb" is
//     in the current directory, "C:\PICS\Resource.qrb" under the root;
//   - a component that does not exist as written is matched against the
//     directory's entries without regard to case.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The host path for the name. Components that match nothing stay as
// written, so opening the result fails as it should.
std::string MapDosName(std::string_view dosName);

}  // namespace platform
