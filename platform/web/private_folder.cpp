// The page has one person and no link to follow: every folder may be used,
// by its own path.
#include "platform/files/private_folder.h"

namespace platform {

PrivateFolder::PrivateFolder(const std::string& folder) : path_(folder) {}

PrivateFolder::~PrivateFolder() = default;

}  // namespace platform
