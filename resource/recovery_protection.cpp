#include "resource/recovery_protection.h"

#include <cstdlib>
#include <string_view>

#include "resource/recovery_files.h"
#include "resource/recovery_place.h"

namespace resource {

namespace {

// The folder QRB_RECOVERY would be asked for if it were not set.
std::string DefaultRecoveryFolder() {
  return ChooseRecoveryPlace([](const char* name) -> const char* {
           return std::string_view(name) == "QRB_RECOVERY" ? nullptr : std::getenv(name);
         })
      .folder;
}

bool MarkedFolder(const std::string& folder) { return IsMarkedRecoveryFolder(folder); }

}  // namespace

platform::ProtectedPlaces RecoveryFolderPlaces(const std::string& alsoFolder) {
  return {{DefaultRecoveryFolder(), alsoFolder}, &MarkedFolder};
}

}  // namespace resource
