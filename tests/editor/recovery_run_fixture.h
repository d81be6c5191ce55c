// What the runs of the built editor that keep pictures for recovery share:
// a file of three pictures in a scratch folder with the recovery folder
// beside it, the runs, what they kept, and the titles they wrote.
#pragma once

#include <signal.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "resource/image_record.h"
#include "resource/recovery/kept_pictures.h"
#include "tests/editor/editor_run_support.h"
#include "tests/support/headless_run.h"
#include "tests/support/program_paths.h"

namespace editor_test {

// Colour 5 from the strip, then a dot at picture pixel (50, 60).
inline constexpr const char* kDotScript =
    "wait 3\n"
    "click left 59 40\nwait 2\n"
    "click left 172 128\nwait 2\n";

class RecoveryRunFixture : public ::testing::Test {
 protected:
  RecoveryRunFixture() {
    for (uint8_t n = 0; n < 3; ++n) {
      records_.push_back(MakeRecord(resource::kNormalPicture, PatternPicture(n), 40 + n));
    }
    WriteFile();
  }

  // The three pictures as the test began.
  void WriteFile() const { WriteResourceFile(FilePath(), records_); }

  std::filesystem::path FilePath() const { return directory_.Path("Resource.qrb"); }
  std::filesystem::path KeptFolder() const { return directory_.Path("kept"); }
  std::vector<uint8_t> FileNow() const { return ReadBytes(FilePath()); }

  EditorRun Run(const std::string& script, const std::string& recovery) {
    RunOptions options;
    options.script = script;
    options.recovery = recovery;
    return RunEditor(directory_, options);
  }
  EditorRun Run(const std::string& script) { return Run(script, KeptFolder().string()); }

  std::vector<resource::KeptPicture> Kept() const {
    std::vector<resource::KeptPicture> kept;
    EXPECT_FALSE(resource::ReadKeptPictures(KeptFolder().string(), kept).has_value());
    return kept;
  }

  // The first line of a title the script wrote.
  std::string TitleIn(const std::string& name) const {
    std::ifstream in(directory_.Path(name));
    std::string line;
    std::getline(in, line);
    return line;
  }

  // Runs the script, then the title the script writes to ready.txt at its
  // end says it got there, and the signal ends the editor. Returns the
  // exit code, 128 + the signal when the signal ended it.
  int RunUntilReadyThenSignal(const std::string& script, const std::string& readyTitle,
                              int signal) {
    const std::filesystem::path ready = directory_.Path("ready.txt");
    // The start-up check of the script's files makes the file for a
    // moment; the whole title says the script got there.
    const auto titleIsThere = [&] {
      const std::vector<uint8_t> text = ReadBytes(ready);
      return std::string(text.begin(), text.end()) == readyTitle + "\n";
    };
    return test_support::RunHeadless({
                                         .program = QRB_EDITQRB_PATH,
                                         .script = script + "title " + ready.string() +
                                                   "\nwait 100000000\n",
                                         .directory = directory_.Root(),
                                         .maxFrames = 4000000000u,
                                         .dump = false,
                                         .recovery = KeptFolder().string(),
                                         .whileRunning =
                                             [&](pid_t child) {
                                               for (int tries = 0;
                                                    tries < 3000 && !titleIsThere(); ++tries) {
                                                 std::this_thread::sleep_for(
                                                     std::chrono::milliseconds(10));
                                               }
                                               EXPECT_TRUE(titleIsThere()) << TitleIn("ready.txt");
                                               ::kill(child, signal);
                                             },
                                     })
        .exitCode;
  }

  ScratchDirectory directory_;
  std::vector<resource::ImageRecord> records_;
};

}  // namespace editor_test
