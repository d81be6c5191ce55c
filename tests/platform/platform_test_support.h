// Shared pieces of the machine layer's tests: a scratch directory, whole
// files, a headless machine started with a script.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/machine/machine.h"
#include "tests/support/bytes.h"
#include "tests/support/scratch_directory.h"

namespace platform_test {

// A fresh directory, removed with everything in it at the end of the test;
// its paths as strings, as the machine's settings take them.
class ScratchDirectory : public test_support::ScratchDirectory {
 public:
  std::string Path(const std::string& name) const {
    return test_support::ScratchDirectory::Path(name).string();
  }
};

using test_support::ReadBytes;
using test_support::WriteBytes;

// Starts a headless machine with the script, as a program would be started.
inline void StartHeadless(const std::string& script = {}, const std::string& dumpPath = {}) {
  platform::MachineSettings settings;
  settings.display = platform::DisplayKind::Headless;
  settings.inputScriptText = script;
  settings.dumpPath = dumpPath;
  platform::StartMachine(settings, {}, "platform_tests");
}

// Every test starts on a reset machine and leaves one behind.
class MachineTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::ResetMachine(); }
  void TearDown() override { platform::ResetMachine(); }
};

}  // namespace platform_test
