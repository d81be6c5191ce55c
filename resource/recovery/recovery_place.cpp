/*
 * Picks the recovery folder from variables read through a lookup passed in, so the same rules
 * serve the real environment and the default that ignores QRB_RECOVERY. The first usable of
 * QRB_RECOVERY, XDG_STATE_HOME and HOME wins. Paths are worked out as text and no folder is made
 * here.
 */
#include "resource/recovery/recovery_place.h"

#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace resource {

namespace {

constexpr std::string_view kOwnFolder = "EditQRB/recovery";

std::string_view Value(const EnvironmentLookup& lookup, const char* name) {
  const char* text = lookup(name);
  return text == nullptr ? std::string_view() : std::string_view(text);
}

bool Absolute(std::string_view path) { return !path.empty() && path.front() == '/'; }

}  // namespace

RecoveryPlace ChooseRecoveryPlace(const EnvironmentLookup& lookup) {
  RecoveryPlace place;
  const std::string_view asked = Value(lookup, "QRB_RECOVERY");
  if (asked == "off") {
    place.off = true;
    return place;
  }
  // An empty QRB_RECOVERY counts as unset. Only the exact word "off" turns keeping off, so "./off"
  // names a folder.
  if (!asked.empty()) {
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(std::string(asked), error);
    if (error) {
      place.problem = "QRB_RECOVERY: cannot make '" + std::string(asked) + "' a full path";
    } else {
      place.folder = full.lexically_normal().string();
    }
    return place;
  }
  const std::string_view state = Value(lookup, "XDG_STATE_HOME");
  // A relative value is passed over: with XDG_STATE_HOME=state and HOME=/home/u the folder is
  // /home/u/.local/state/EditQRB/recovery.
  if (Absolute(state)) {
    place.folder = (std::filesystem::path(state) / kOwnFolder).lexically_normal().string();
    return place;
  }
  const std::string_view home = Value(lookup, "HOME");
  if (Absolute(home)) {
    place.folder =
        (std::filesystem::path(home) / ".local/state" / kOwnFolder).lexically_normal().string();
    return place;
  }
  place.problem = "neither XDG_STATE_HOME nor HOME names a folder";
  return place;
}

std::string DefaultRecoveryFolder() {
  return ChooseRecoveryPlace([](const char* name) -> const char* {
           // Hiding this one variable keeps "off" or another folder from changing the answer; the
           // result is empty when neither other variable is absolute.
           return std::string_view(name) == "QRB_RECOVERY" ? nullptr : std::getenv(name);
         })
      .folder;
}

RecoveryPlace RecoveryPlaceFromEnvironment() {
  return ChooseRecoveryPlace([](const char* name) { return std::getenv(name); });
}

}  // namespace resource
