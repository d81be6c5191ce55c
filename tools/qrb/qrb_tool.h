// The qrb command line as a function, so tests can run it in process.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace qrb {

// arguments excludes the program name. Reports go to out, failures to err
// as one line; returns the exit code (0 ok, 1 a problem found, 2 bad usage
// or input).
int RunQrb(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

}  // namespace qrb
