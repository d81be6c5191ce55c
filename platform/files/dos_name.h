// Maps a file name as a DOS program builds it to a host path.
//   - "\" and "/" both separate components;
//   - a leading drive letter with its colon is dropped: "C:Resource.qrb" is
//     in the current directory, "C:\PICS\Resource.qrb" under the root;
//   - the last component, the file's own name, is matched against the
//     directory's entries without regard to case; when several match, the
//     first in byte order wins, whatever spelling was asked for
//     ("Resource.QRB" before "Resource.qrb"), so the editor and the viewer
//     open the same file;
//   - a folder on the way is taken as written when it exists, so a path
//     names the folder that was typed (and the one qrb takes); otherwise it
//     is matched in the same way.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The host path for the name. Components that match nothing stay as
// written, so opening the result fails as it should.
std::string MapDosName(std::string_view dosName);

// The entry of the directory whose name matches the name without regard to
// case, the first in byte order when several do; nothing when none does or
// the directory cannot be listed. An empty directory is the current one.
std::optional<std::string> FindIgnoringCase(const std::string& directory, std::string_view name);

}  // namespace platform
