// The programs take the folder that holds Resource.qrb. A person who types
// the file itself (as every other tool takes it) means its folder: this
// turns such an argument into that folder, so that everything that names
// the file (its title, its recovery entries) names the same one.
#pragma once

#include <string>
#include <string_view>

namespace resource {

// The argument up to and including its last separator ("\", "/" or a
// drive's ":") when its last part is "Resource.qrb" in any case and it does
// not lead to a folder; otherwise the argument as it stands. A bare
// "Resource.qrb" gives "", the current folder.
std::string FolderOfResourceFileArgument(std::string_view argument);

}  // namespace resource
