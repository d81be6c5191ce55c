/*
 * Turns a HeadlessRun into a Launch, runs it to its end and gathers the result. Input files are
 * written before the start, and outputs are read only after the child has been waited for. The
 * scratch folder belongs to this call, so whatever the caller needs is copied into the result.
 */
#include "tests/support/headless_run.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <fstream>

#include "tests/support/bytes.h"
#include "tests/support/child_process.h"
#include "tests/support/scratch_directory.h"

namespace test_support {

namespace fs = std::filesystem;

HeadlessResult RunHeadless(const HeadlessRun& run) {
  // Open to everyone, so that a run as an ordinary user reaches its files.
  const ScratchDirectory scratch;
  fs::permissions(scratch.Root(), fs::perms::all);
  if (!run.script.empty()) std::ofstream(scratch.Path("input.script")) << run.script;
  const fs::path folder = run.directory.empty() ? fs::current_path() : run.directory;
  const fs::path file = run.fileName.empty() ? fs::path() : folder / run.fileName;
  if (run.fileBytes && !file.empty()) WriteBytes(file, *run.fileBytes);

  Launch launch;
  launch.arguments = {run.program};
  launch.arguments.insert(launch.arguments.end(), run.arguments.begin(), run.arguments.end());
  launch.directory = run.directory;
  launch.output = scratch.Path("stdout");
  launch.errors = scratch.Path("stderr");
  launch.fileSizeLimit = run.fileSizeLimit;
  launch.unprivileged = run.unprivileged;
  launch.hangUpIgnored = run.hangUpIgnored;
  auto& environment = launch.environment;
  environment.emplace_back("QRB_DISPLAY", "headless");
  if (run.dump) environment.emplace_back("QRB_DUMP", scratch.Path("last.dump").string());
  if (!run.recovery.empty()) environment.emplace_back("QRB_RECOVERY", run.recovery);
  if (!run.mouse) environment.emplace_back("QRB_MOUSE", "none");
  if (!run.script.empty()) {
    environment.emplace_back("QRB_INPUT", scratch.Path("input.script").string());
  }
  // When a script is given too, this later QRB_INPUT wins, because ChildProcess applies the pairs
  // in order. For the same reason run.environment, added last, can override every setting here.
  if (!run.scriptFile.empty()) environment.emplace_back("QRB_INPUT", run.scriptFile.string());
  if (run.maxFrames != 0) {
    environment.emplace_back("QRB_MAX_FRAMES", std::to_string(run.maxFrames));
  }
  for (const auto& [name, value] : run.environment) {
    environment.emplace_back(name, value.empty() ? std::nullopt : std::optional(value));
  }

  HeadlessResult result;
  ChildProcess child(launch);
  // Only a failed fork ends up here; a program that cannot be executed shows as exit code 127.
  if (child.Pid() <= 0) {
    ADD_FAILURE() << "cannot run " << run.program;
    return result;
  }
  // The time limit starts counting after this callback returns.
  if (run.whileRunning) run.whileRunning(child.Pid());
  if (run.timeoutSeconds == 0) {
    result.exitCode = child.Wait();
  } else if (auto code = child.WaitForExit(std::chrono::seconds(run.timeoutSeconds))) {
    result.exitCode = *code;
  } else {
    ::kill(-child.Pid(), SIGKILL);
    // Normally 137 after the SIGKILL, though a program that ended just before it keeps its own
    // code.
    result.exitCode = child.Wait();
    ADD_FAILURE() << "still running after " << run.timeoutSeconds << " seconds";
  }
  result.output = ReadText(scratch.Path("stdout"));
  result.errors = ReadText(scratch.Path("stderr"));
  // Without a dump lastFrame stays unset, which differs from a dump that is empty.
  if (fs::exists(scratch.Path("last.dump"))) {
    result.lastFrame = ReadBytes(scratch.Path("last.dump"));
  }
  if (!file.empty() && fs::exists(file)) result.file = ReadBytes(file);
  return result;
}

}  // namespace test_support
