// Every layer of the editor back to its program-start state, lowest layer
// first: the machine, the graphics core, the toolkit, the editor. Each
// layer's reset puts its state struct back to its start values.
#pragma once

#include "editor/editor_program.h"
#include "graphics/reset.h"
#include "platform/machine/machine.h"
#include "toolkit/toolkit.h"

namespace reset_all {

inline void ResetAll() {
  platform::ResetMachine();
  graphics::ResetGraphics();
  toolkit::ResetToolkit();
  editor::ResetEditor();
}

}  // namespace reset_all
