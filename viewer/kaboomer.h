// The viewer program from its command line to its exit.
#pragma once

namespace viewer {

// Reads the command line, finds and opens the resource file, plays the show,
// waits for a last key and ends the program: exit code 0, or the run-time
// error report of a checked I/O failure.
[[noreturn]] void RunKaboomer();

}  // namespace viewer
