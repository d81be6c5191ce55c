// The command line as the machine hands it to the run-time.
#pragma once

#include <string>
#include <vector>

namespace platform::detail {

// programPath is argument 0; arguments are 1 onwards.
void SetCommandLine(std::string programPath, std::vector<std::string> arguments);

}  // namespace platform::detail
