/*
 * Starts the machine layer, then protects the recovery folder and starts keeping before the editor
 * runs, whose result becomes the exit code.
 */
#include "editor/editor_program.h"
#include "editor/recovery.h"
#include "platform/files/protected_files.h"
#include "platform/machine.h"
#include "platform/pc/runtime.h"

int main(int argc, char** argv) {
  platform::StartMachine(argc, argv, "EditQRB");
  const resource::RecoveryPlace recovery = resource::RecoveryPlaceFromEnvironment();
  platform::ProtectFolder(recovery.folder);
  editor::StartKeeping(recovery);
  platform::ExitProgram(editor::RunEditQRB());
}
