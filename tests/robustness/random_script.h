// Input scripts of random moves, button presses and releases and keys, made
// from a seed, for driving either program headless. The same plan gives the
// same script on every machine. Every script ends with both buttons
// released and the keys that end the program, so a run that did not end
// shows as a fault (the frame limit's exit code) rather than as a hang.
#pragma once

#include <cstdint>
#include <string>

namespace robustness {

enum class Program : uint8_t { Editor, Viewer };

struct ScriptPlan {
  Program program = Program::Editor;
  uint32_t seed = 0;
  // The waits of the random part add up to this many retraces.
  uint32_t retraces = 0;
  // Editor: whether S, s, Del and presses on the Save button may come.
  // Without them no record can be written.
  bool savesAllowed = false;
  // Mean retraces from one key to the next in the random part; 0 for none.
  uint32_t keyGap = 0;
  // Where a `dump` goes right after the random part, before the ending
  // keys; none when empty. That the file exists shows the program lived
  // through all of the random input.
  std::string endDump;
};

std::string RandomScript(const ScriptPlan& plan);

}  // namespace robustness
