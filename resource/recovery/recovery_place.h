// Where the editor keeps the pictures it discards: a folder of its own in
// the person's state folder, or the folder QRB_RECOVERY names, or nowhere
// when QRB_RECOVERY is "off".
#pragma once

#include <functional>
#include <string>

namespace resource {

struct RecoveryPlace {
  bool off = false;     // keeping is turned off
  std::string folder;   // an absolute path; empty when there is none
  std::string problem;  // why there is no folder, when it is empty and not off
};

// Looks a variable up; nullptr when it is not set.
using EnvironmentLookup = std::function<const char*(const char*)>;

// QRB_RECOVERY=off: off. QRB_RECOVERY=DIR: DIR, made absolute against the
// current directory. Otherwise $XDG_STATE_HOME/EditQRB/recovery, or
// $HOME/.local/state/EditQRB/recovery when XDG_STATE_HOME is unset or not
// an absolute path.
RecoveryPlace ChooseRecoveryPlace(const EnvironmentLookup& lookup);
RecoveryPlace RecoveryPlaceFromEnvironment();
// The folder chosen when QRB_RECOVERY is not set: the person's own, which
// holds their kept pictures whatever a run's QRB_RECOVERY says.
std::string DefaultRecoveryFolder();

}  // namespace resource
