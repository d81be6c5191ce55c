// What the robustness tests share for running a built program headless as
// its own process: a scratch directory anyone may enter, and the run itself.
#pragma once

#include <filesystem>

#include "tests/support/bytes.h"
#include "tests/support/headless_run.h"
#include "tests/support/program_paths.h"
#include "tests/support/scratch_directory.h"

namespace robustness {

// A scratch directory anyone may enter, so that a run as an ordinary user
// reaches its files.
class ScratchDirectory : public test_support::ScratchDirectory {
 public:
  ScratchDirectory() { std::filesystem::permissions(Root(), std::filesystem::perms::all); }
};

using test_support::HeadlessResult;
using test_support::HeadlessRun;
using test_support::ReadBytes;
using test_support::RunHeadless;
using test_support::WriteBytes;

}  // namespace robustness
