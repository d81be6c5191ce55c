#include "editor/editor_program.h"
#include "editor/recovery.h"
#include "platform/machine.h"
#include "platform/protected_files.h"
#include "platform/runtime.h"

int main(int argc, char** argv) {
  platform::StartMachine(argc, argv, "EditQRB");
  const resource::RecoveryPlace recovery = resource::RecoveryPlaceFromEnvironment();
  platform::ProtectFolder(recovery.folder);
  editor::StartKeeping(recovery);
  platform::ExitProgram(editor::RunEditQRB());
}
