/*
 * Serves the command line from shared state, writes console text to standard output, and ends the
 * program through EndMachine. RunTimeError reports first, then runs the program's end handler,
 * then ends with the error number as exit code.
 */
#include "platform/pc/runtime.h"

#include <cstdio>

#include "platform/core/program_end.h"
#include "platform/pc/runtime_internal.h"

namespace platform {

namespace {

const char* ErrorName(uint16_t code) {
  switch (code) {
    case 2: return "file not found";
    case 3: return "path not found";
    case 4: return "too many open files";
    case 5: return "file access denied";
    case 100: return "disk read error";
    case 101: return "disk write error";
    case 103: return "file not open";
    default: return nullptr;
  }
}

}  // namespace

using detail::commandLine;

int ArgumentCount() { return static_cast<int>(commandLine.arguments.size()); }

// Argument 0 is the program's path; one beyond the last is empty, as the
// original run-time gives it.
std::string Argument(int n) {
  if (n == 0) return commandLine.programPath;
  if (n < 0 || n > ArgumentCount()) return {};
  // The list leaves out the program path, so argument n is element n - 1: with two arguments, 2
  // reads element 1 and 3 has already returned empty.
  return commandLine.arguments[static_cast<size_t>(n - 1)];
}

// Written by length, so the view needs no terminating zero.
void ConsoleWrite(std::string_view text) { std::fwrite(text.data(), 1, text.size(), stdout); }

void ConsoleLine(std::string_view text) {
  ConsoleWrite(text);
  std::fputc('\n', stdout);
}

void ExitProgram(int code) { detail::EndMachine(code); }

void RunTimeError(uint16_t code) {
  const char* name = ErrorName(code);
  if (name != nullptr) {
    std::fprintf(stderr, "Run-time error %u: %s\n", code, name);
  } else {
    std::fprintf(stderr, "Run-time error %u\n", code);
  }
  // Has to come before EndMachine, which does not return.
  detail::RunProgramEndHandler(ProgramEnd::RunTimeError);
  detail::EndMachine(code);
}

void detail::ResetCommandLine() { commandLine = {}; }

}  // namespace platform
