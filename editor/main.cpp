#include "editor/editor_program.h"
#include "platform/machine.h"
#include "platform/runtime.h"

int main(int argc, char** argv) {
  platform::StartMachine(argc, argv, "EditQRB");
  platform::ExitProgram(editor::RunEditQRB());
}
