// Files that no output of the machine (a dump, a shot, a title, a
// recording) may be written to: the resource file a program has open,
// under whatever name (a hard link or a symbolic link to it included), and
// every file of a recovery folder, where the editor keeps the pictures it
// drops: the folders a program names, and those a test of the program's
// own knows by what they hold.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace platform {

// The file open at the descriptor is protected from now on. A QRB_DUMP or
// QRB_RECORD that names it is then a bad setting: one line, exit code 2.
void ProtectOpenFile(int descriptor);
// Every file in the folder is protected, the folder found by its name at
// each look (it may not be there yet); empty protects nothing. Settings
// that name a file in it are refused as above.
void ProtectFolder(const std::string& folder);

// Says whether no output may be made in the folder, by what it holds.
using FolderTest = bool (*)(const std::string& folder);

// What a program's outputs stay out of from its start, handed to
// StartMachine so that the settings are checked against it before any of
// them is tried: folders by name, and every folder the test says yes to.
struct ProtectedPlaces {
  std::vector<std::string> folders;
  FolderTest test = nullptr;
};

namespace detail {

struct FileIdentity {
  dev_t device;
  ino_t inode;
  bool operator==(const FileIdentity&) const = default;
};

// None at program start.
struct ProtectedFilesState {
  std::vector<FileIdentity> files;
  std::vector<std::string> folders;
  FolderTest folderTest = nullptr;
};

inline ProtectedFilesState protectedFilesState;

// The places protected from now on, without a look at the settings (the
// machine's start checks them itself).
void ProtectPlaces(const ProtectedPlaces& places);

// Refuses a QRB_DUMP or QRB_RECORD that names a protected file; the
// machine's (machine.cpp), called at each new protection.
void RefuseProtectedSettings();

// Why no output may be written at the path, or nothing when one may.
std::optional<std::string> WhyProtected(const std::string& path);
// Why no output may be made in the folder, or nothing.
std::optional<std::string> WhyProtectedFolder(const std::string& folder);

}  // namespace detail

}  // namespace platform
