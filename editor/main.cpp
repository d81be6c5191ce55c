#include "editor/editor_program.h"
#include "editor/recovery.h"
#include "platform/machine.h"
#include "platform/runtime.h"

int main(int argc, char** argv) {
  platform::StartMachine(argc, argv, "EditQRB");
  editor::StartKeeping(resource::RecoveryPlaceFromEnvironment());
  platform::ExitProgram(editor::RunEditQRB());
}
