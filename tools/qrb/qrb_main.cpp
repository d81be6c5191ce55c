// qrb: the command-line tool beside EditQRB and Kaboomer.
#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "tools/qrb/qrb_tool.h"
#include "tools/qrb/tool_failure.h"

int main(int argc, char** argv) {
  // A write beyond the file size limit must fail as a write, with its
  // message and its undoing, not end the tool half way.
  std::signal(SIGXFSZ, SIG_IGN);
  // A closed standard output or error is a write that fails, reported as
  // such, not a death by SIGPIPE.
  std::signal(SIGPIPE, SIG_IGN);
  std::vector<std::string> arguments(argv + 1, argv + argc);
  int code = qrb::RunQrb(arguments, std::cout, std::cerr);
  std::cout.flush();
  if (!std::cout.good()) {
    std::cerr << "qrb: cannot write to standard output\n";
    return qrb::kExitBadInput;
  }
  return code;
}
