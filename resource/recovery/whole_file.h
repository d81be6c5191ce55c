// Whole files read at once and written so that a reader finds either the
// old contents or the new ones, never a part (platform/files/
// durable_file.h), with the recovery folder's own words for what went
// wrong.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace resource {

// Reads the file, but never more than limit + 1 bytes, so that a file
// longer than the limit is known by its size and costs no more memory. A
// file that is not there reads as empty. Returns why it could not be read,
// or nothing.
std::optional<std::string> ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes,
                                         size_t limit);

// Writes path + ".new", puts it on the disk and renames it to path. The
// new file is the writer's own temporary: whatever a stopped writer left
// under that name (a file or a symbolic link) is removed first, never
// followed, so the caller must be the only writer of path (a lock). A
// failure removes the new file and leaves the old one as it was; the
// folder is flushed after the rename. Returns why the file could not be
// written, or nothing.
std::optional<std::string> ReplaceWholeFile(const std::string& path,
                                            const std::vector<uint8_t>& bytes);

// Makes the folder and those above it that are missing, each private to
// the person. Returns why it could not, or nothing.
std::optional<std::string> MakeFolders(const std::string& path);

}  // namespace resource
