// What the machine core keeps for the running program, shared by its start,
// its loop and its end.
#pragma once

#include <memory>
#include <string>

#include "platform/core/machine_settings.h"
#include "platform/core/program_end.h"
#include "platform/machine/backend.h"
#include "platform/recording/screen_recorder.h"
#include "platform/recording/visible_frame_cache.h"
#include "platform/script/input_script.h"

namespace platform::detail {

// The exit code of a program whose screen went away on its own.
inline constexpr int kDisplayLostExitCode = 1;

// At program start: headless, no script, no screen.
struct MachineState {
  MachineSettings settings{.display = DisplayKind::Headless};
  std::string programName;
  std::string windowTitle;  // the program's name until the program sets one
  std::unique_ptr<DisplayBackend> backend;  // made at the first switch to graphics
  ScriptPlayer script;
  ScreenRecorder recorder;
  uint32_t lastPresentRetrace = 0;
  VisibleFrameCache shownFrame;  // what the screen was last given
  // The screen's real input is taken once a retrace, and again after a
  // wait that real input may have ended.
  uint32_t lastInputRetrace = 0;
  bool inputDue = true;
  // Real clock with a screen: the retrace in which polls last found nothing,
  // and how many did in it.
  uint32_t idleRetrace = 0;
  uint32_t idlePolls = 0;
  // Input came (or a keep was asked for) since the last retrace wait ended.
  bool inputSinceWait = false;
  bool stepping = false;        // input is being delivered now
  bool closeRequested = false;  // the person closed the window
  ScreenLoss screenLost = ScreenLoss::None;
  bool finished = false;        // the end's work is done
};

MachineState& Machine();

// The backend to show the machine through from now on, instead of the one
// the settings name (tests stand a recording backend in for the window).
void UseBackend(std::unique_ptr<DisplayBackend> backend);

}  // namespace platform::detail
