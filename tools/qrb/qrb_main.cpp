// qrb: the command-line tool beside EditQRB and Kaboomer.
#include <iostream>
#include <string>
#include <vector>

#include "tools/qrb/qrb_tool.h"
#include "tools/qrb/tool_failure.h"

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  int code = qrb::RunQrb(arguments, std::cout, std::cerr);
  std::cout.flush();
  if (!std::cout.good()) {
    std::cerr << "qrb: cannot write to standard output\n";
    return qrb::kExitBadInput;
  }
  return code;
}
