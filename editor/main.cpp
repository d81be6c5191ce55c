/*
 * Looks up the recovery place first because both the machine's start and StartKeeping need it,
 * then hands RunEditQRB's result to ExitProgram.
 */
#include "editor/editor_program.h"
#include "editor/recovery.h"
#include "platform/machine/machine.h"
#include "platform/pc/runtime.h"
#include "resource/recovery/recovery_protection.h"

int main(int argc, char** argv) {
  const resource::RecoveryPlace recovery = resource::RecoveryPlaceFromEnvironment();
  platform::StartMachine(argc, argv, "EditQRB", resource::RecoveryFolderPlaces(recovery.folder));
  editor::StartKeeping(recovery);
  platform::ExitProgram(editor::RunEditQRB());
}
