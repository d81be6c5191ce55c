// How the machine writes its outputs (dumps, shots, titles, recordings):
// made anew. The bytes go into a new file beside the target, created
// exclusively as .qrb-PID-N.part, which is renamed into place once it is
// whole, so a symbolic link at the target is replaced and never written
// through, and a file with other names (hard links) keeps its bytes under
// them. A FIFO, a device or a socket at the name (behind a link too) is
// written directly: it holds no file to replace. So is a name that leads
// to one of the program's own descriptors (/dev/stdout, /dev/fd/N,
// /proc/self/fd/N): the output goes where the caller sent that
// descriptor, at its place in the stream. No new file is ever made in
// /dev, and no output is written to a protected file (protected_files.h).
#pragma once

#include <optional>
#include <string>

#include "platform/files/durable_file.h"

namespace platform::detail {

struct NewOutput {
  int descriptor = -1;        // open for writing; its closing is the writer's
  std::string path;           // the target
  durable::NewFile temporary;  // the new file beside it; none when written directly
};

// Opens the output, without waiting for the reader of a FIFO: one without
// a reader fails at once. Returns why it cannot be opened, or nothing.
std::optional<std::string> OpenNewOutput(const std::string& path, NewOutput& output);

// Once the descriptor is closed and every byte written: the new file is
// put on the disk and takes the target's name, after a second look at
// what stands there now. On failure the new file is removed. Returns why,
// or nothing.
std::optional<std::string> PlaceNewOutput(NewOutput& output);

// The new file removed unplaced (the descriptor is the writer's to close).
void DropNewOutput(NewOutput& output);

// Why no output's new file may be made in the folder (the system's
// devices, /dev, whatever name leads there), or nothing.
std::optional<std::string> WhyNoFileIsMadeIn(const std::string& folder);

// Why no output can be written at the path, or nothing when one can.
// Leaves no file behind and changes none that is there.
std::optional<std::string> WhyNotWritable(const std::string& path);

}  // namespace platform::detail
