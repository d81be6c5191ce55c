/*
 * Gives an editor test a fresh start: global state is reset, then a headless machine starts, then
 * the toolkit on top of it, and teardown resets everything again.
 */
#include "tests/editor/editor_machine_support.h"

#include "platform/machine/machine.h"
#include "tests/support/reset_all.h"
#include "toolkit/control.h"
#include "toolkit/toolkit.h"

namespace editor_test {

void EditorMachineTest::SetUp() {
  reset_all::ResetAll();
  platform::MachineSettings settings;
  settings.display = platform::DisplayKind::Headless;
  platform::StartMachine(settings, {}, "EditQRB");
  toolkit::toolkitState.sliderThickness = 8;
  toolkit::ToolkitStart(0, 0, false, false);
}

void EditorMachineTest::TearDown() { reset_all::ResetAll(); }

}  // namespace editor_test
