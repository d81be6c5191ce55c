/*
 * Hands a test's run description to the shared headless runner and returns its exit code, both
 * output streams and last frame unchanged, leaving every judgement to the caller.
 */
#include "kaboomer_process.h"

#include "tests/support/headless_run.h"
#include "tests/support/program_paths.h"

namespace viewer_test {

KaboomerResult RunProgram(const KaboomerRun& run) {
  const test_support::HeadlessResult ended = test_support::RunHeadless({
      .program = QRB_KABOOMER_PATH,
      .arguments = run.arguments,
      .script = run.script,
      .directory = run.directory,
      .maxFrames = run.maxFrames,
      .unprivileged = run.unprivileged,
      .dump = run.dump,
      .recovery = "",
  });
  return {ended.exitCode, ended.output, ended.errors, ended.lastFrame};
}

}  // namespace viewer_test
