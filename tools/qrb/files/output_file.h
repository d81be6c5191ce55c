// Files the tool writes whole (PNGs, new resource files), written so that a
// failure never costs what was there: the bytes go into a new file beside the
// target, created exclusively, and only when every byte is on the disk is it
// renamed into place. A failure removes that new file and nothing else; one
// a killed run left behind is removed by the next write in its folder. The
// tool never writes through a symbolic link at the target and never writes
// to anything but a regular file.
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <functional>
#include <string>

namespace qrb {

// Which file an open descriptor or a name stands for.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  bool known = false;
};

// How export and sheet allow replacing a file.
inline constexpr const char* kForceReplaces = "--force replaces it";

struct OutputRules {
  // An existing regular file at the target may be replaced.
  bool replace = true;
  // Said after "already exists" when replacing is not allowed: how to allow it.
  std::string howToReplace{};
  // A file never replaced, replace or not: the one the command reads.
  FileIdentity source{};
  // Whether the write first removes what killed runs left in the target's
  // folder. A command that writes many files into one folder removes them
  // once itself (RemoveLeftovers) and writes each without, so that it does
  // not read the growing folder once a file.
  bool removeLeftovers = true;
  // Whether the file and its name are put on the disk before the write
  // returns, so that they outlast a power cut: a person's file is; a cache
  // file (a thumbnail), made again when it is lost, need not be. Either is
  // made anew and renamed into place, so no one sees a part of it.
  bool durable = true;
};

// Removes the new files that killed runs left in the folder.
void RemoveLeftovers(const std::string& folder);

// "" when the rules allow writing the path, otherwise why not: something
// that is not a regular file stands there, or a file that may not be
// replaced.
std::string CheckOutputTarget(const std::string& path, const OutputRules& rules);

// The same as a ToolFailure "cannot write PATH: why" when writing is refused.
void RequireWritable(const std::string& path, const OutputRules& rules);

// Puts the file in place whole: write fills the new file through the stream
// and returns "" or the reason it failed. Returns "" or the reason.
std::string WriteOutputFile(const std::string& path, const OutputRules& rules,
                            const std::function<std::string(std::FILE*)>& write);

}  // namespace qrb
