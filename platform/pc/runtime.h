// What the language run-time gives a program: its command line, console
// lines, the exit and the run-time error report.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// Arguments as given, 1-based; ArgumentCount excludes the program name.
int ArgumentCount();
std::string Argument(int n);

// Writes text to standard output as it stands (no line end added).
void ConsoleWrite(std::string_view text);
// Writes text and a line end to standard output.
void ConsoleLine(std::string_view text);

// Ends the program: writes the dump if one is asked for, closes the window.
[[noreturn]] void ExitProgram(int code);
// The run-time error report: one line on standard error naming the error
// number, which is also the exit code.
[[noreturn]] void RunTimeError(uint16_t code);

}  // namespace platform
