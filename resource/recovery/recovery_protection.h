// The places no output of a program (a dump, a shot, a title, a recording)
// may be made in: every recovery folder, so that no run, whatever its
// settings, costs the person a kept picture or the mark that lets the
// editor keep more.
#pragma once

#include <string>

#include "platform/files/protected_files.h"

namespace resource {

// The recovery folder the environment chooses by default (whatever
// QRB_RECOVERY says), alsoFolder when given, and every folder whose index
// carries the recovery mark.
platform::ProtectedPlaces RecoveryFolderPlaces(const std::string& alsoFolder = "");

}  // namespace resource
