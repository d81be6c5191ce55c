#include "tests/editor/editor_machine_support.h"

#include "editor/editor_program.h"
#include "graphics/reset.h"
#include "platform/machine.h"
#include "toolkit/control.h"
#include "toolkit/toolkit.h"

namespace editor_test {

namespace {

void ResetEverything() {
  editor::ResetEditor();
  toolkit::ResetToolkit();
  graphics::ResetGraphics();
}

}  // namespace

void EditorMachineTest::SetUp() {
  platform::MachineSettings settings;
  settings.display = platform::DisplayKind::Headless;
  platform::StartMachine(settings, {}, "EditQRB");
  ResetEverything();
  toolkit::SliderThickness = 8;
  toolkit::ToolkitStart(0, 0, false, false);
}

void EditorMachineTest::TearDown() {
  ResetEverything();
  platform::ResetMachine();
}

}  // namespace editor_test
