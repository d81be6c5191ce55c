// Writes a random input script to standard output, as the robustness runs
// make them, so that a run can be repeated by hand:
//   qrb_random_script editor|viewer SEED RETRACES [saves] [keys GAP] [end FILE]
#include <iostream>
#include <string>

#include "tests/robustness/random_script.h"

namespace {

int Usage() {
  std::cerr << "usage: qrb_random_script editor|viewer SEED RETRACES [saves] [keys GAP] [end FILE]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) return Usage();
  robustness::ScriptPlan plan;
  const std::string program = argv[1];
  if (program != "editor" && program != "viewer") return Usage();
  plan.program = program == "editor" ? robustness::Program::Editor : robustness::Program::Viewer;
  plan.keyGap = plan.program == robustness::Program::Editor ? 12 : 0;
  try {
    plan.seed = static_cast<uint32_t>(std::stoul(argv[2]));
    plan.retraces = static_cast<uint32_t>(std::stoul(argv[3]));
    for (int i = 4; i < argc; ++i) {
      const std::string word = argv[i];
      if (word == "saves") {
        plan.savesAllowed = true;
      } else if (word == "keys" && i + 1 < argc) {
        plan.keyGap = static_cast<uint32_t>(std::stoul(argv[++i]));
      } else if (word == "end" && i + 1 < argc) {
        plan.endDump = argv[++i];
      } else {
        return Usage();
      }
    }
  } catch (const std::exception&) {
    return Usage();
  }
  std::cout << robustness::RandomScript(plan);
  return 0;
}
