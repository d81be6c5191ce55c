/*
 * Describes the protected places as two fixed folders plus a test for the mark, which finds
 * recovery folders that neither of them names.
 */
#include "resource/recovery/recovery_protection.h"

#include "resource/recovery/recovery_files.h"
#include "resource/recovery/recovery_place.h"

namespace resource {

namespace {

bool MarkedFolder(const std::string& folder) { return IsMarkedRecoveryFolder(folder); }

}  // namespace

platform::ProtectedPlaces RecoveryFolderPlaces(const std::string& alsoFolder) {
  return {{DefaultRecoveryFolder(), alsoFolder}, &MarkedFolder};
}

}  // namespace resource
