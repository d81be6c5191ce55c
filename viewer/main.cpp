// Kaboomer: shows the pictures of a resource file, each blown up by the
// explosion sprite.
#include "platform/machine/machine.h"
#include "resource/recovery/recovery_protection.h"
#include "viewer/kaboomer.h"

int main(int argc, char** argv) {
  platform::StartMachine(argc, argv, "Kaboomer", resource::RecoveryFolderPlaces());
  viewer::RunKaboomer();
}
