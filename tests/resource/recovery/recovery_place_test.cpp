// Where the editor keeps the pictures it discards, chosen from the
// environment: QRB_RECOVERY, then the person's state folder.
#include "resource/recovery/recovery_place.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

namespace {

TEST(RecoveryPlace, ChosenFromTheEnvironment) {
  // The third case gives a relative folder, which is expected to come out joined to the working
  // directory, so that part is taken at run time.
  const std::string here = std::filesystem::current_path().string();
  struct Case {
    std::map<std::string, std::string> variables;
    bool off;
    std::string folder;
  };
  // A relative XDG_STATE_HOME is passed over for HOME, while a relative QRB_RECOVERY is used. An
  // empty QRB_RECOVERY counts as not set, and the slash ending "/home/a/" is not doubled.
  const Case cases[] = {
      {{{"QRB_RECOVERY", "off"}, {"HOME", "/home/a"}}, true, ""},
      {{{"QRB_RECOVERY", "/tmp/kept"}, {"HOME", "/home/a"}}, false, "/tmp/kept"},
      {{{"QRB_RECOVERY", "kept"}}, false, here + "/kept"},
      {{{"XDG_STATE_HOME", "/state"}, {"HOME", "/home/a"}}, false, "/state/EditQRB/recovery"},
      {{{"XDG_STATE_HOME", "state"}, {"HOME", "/home/a"}},
       false,
       "/home/a/.local/state/EditQRB/recovery"},
      {{{"HOME", "/home/a"}}, false, "/home/a/.local/state/EditQRB/recovery"},
      {{{"QRB_RECOVERY", ""}, {"HOME", "/home/a/"}}, false, "/home/a/.local/state/EditQRB/recovery"},
      {{}, false, ""},
  };
  for (const Case& c : cases) {
    // The variables come from the case's own map, so the process environment plays no part. A
    // missing name gives null, which keeps it apart from one set to "".
    const resource::RecoveryPlace place =
        resource::ChooseRecoveryPlace([&](const char* name) -> const char* {
          const auto found = c.variables.find(name);
          return found == c.variables.end() ? nullptr : found->second.c_str();
        });
    EXPECT_EQ(place.off, c.off) << c.folder;
    EXPECT_EQ(place.folder, c.folder);
    // Only the last case, neither off nor given a folder, must report a problem.
    EXPECT_EQ(place.problem.empty(), c.off || !c.folder.empty()) << c.folder;
  }
}

}  // namespace
