// Runs a built program as its own process, headless, in a directory made for
// the run, and gathers how it ended and what it wrote.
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

using ProgramRun = test_support::HeadlessRun;
using ProgramResult = test_support::HeadlessResult;
using test_support::ReadBytes;
using test_support::WriteBytes;

// The script, the outputs and the dump go to a directory of their own, not
// to the working directory.
inline ProgramResult RunProgram(const ProgramRun& run) { return test_support::RunHeadless(run); }

}  // namespace robustness
