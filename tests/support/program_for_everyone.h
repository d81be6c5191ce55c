// Tests that run a program as an ordinary user need a copy that user can
// reach: the build tree may lie under a directory only its owner may enter.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <map>
#include <string>
#include <system_error>

namespace test_support {

// The path of a copy of the program in a directory every user may enter,
// made once per program and removed when the test process ends.
inline std::string ProgramForEveryone(const std::string& program) {
  namespace fs = std::filesystem;
  struct Copies {
    fs::path directory;
    std::map<std::string, std::string> paths;
    ~Copies() {
      std::error_code ignored;
      if (!directory.empty()) fs::remove_all(directory, ignored);
    }
  };
  static Copies copies;
  if (copies.directory.empty()) {
    std::string pattern = (fs::temp_directory_path() / "qrb-programs-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return program;
    copies.directory = pattern;
    fs::permissions(copies.directory, fs::perms::owner_all | fs::perms::group_read |
                                          fs::perms::group_exec | fs::perms::others_read |
                                          fs::perms::others_exec);
  }
  auto [entry, added] = copies.paths.try_emplace(program);
  if (added) {
    const fs::path copy = copies.directory / fs::path(program).filename();
    std::error_code failed;
    fs::copy_file(program, copy, fs::copy_options::overwrite_existing, failed);
    entry->second = failed ? program : copy.string();
  }
  return entry->second;
}

}  // namespace test_support
