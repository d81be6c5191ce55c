// The subcommands of qrb. Each takes the words after its name, writes its
// report to out and returns the exit code; failures are thrown as
// ToolFailure and reported by RunQrb.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace qrb {

using Words = std::vector<std::string>;

int RunInfo(const Words& words, std::ostream& out);
int RunCheck(const Words& words, std::ostream& out);
int RunExport(const Words& words, std::ostream& out);
int RunImport(const Words& words, std::ostream& out);
int RunSheet(const Words& words, std::ostream& out);
int RunNew(const Words& words, std::ostream& out);
int RunSample(const Words& words, std::ostream& out);
int RunRecover(const Words& words, std::ostream& out);
int RunThumbnail(const Words& words, std::ostream& out);

}  // namespace qrb
