// A folder that holds a person's own state (the editor's recovery folder)
// must be theirs alone: owned by them, and no one else may write in it, as
// with every per-user state folder. It is looked at through the opened
// folder, and used through it afterwards, so that no change of the names
// leading to it (a link planted or swapped) can turn the use elsewhere.
#pragma once

#include <string>

namespace platform {

class PrivateFolder {
 public:
  // Opens the folder; a link to one is followed, and its folder looked at.
  explicit PrivateFolder(const std::string& folder);
  ~PrivateFolder();
  PrivateFolder(const PrivateFolder&) = delete;
  PrivateFolder& operator=(const PrivateFolder&) = delete;

  // Why the folder may not be used, in one line (it cannot be opened, it is
  // someone else's, others may write in it); empty when it may.
  const std::string& problem() const { return problem_; }
  // A path that names the opened folder itself while this lives
  // (/proc/self/fd/N), for the names inside it; the folder's own path where
  // there is no such path. In the page there is one user and no link to
  // follow: every folder may be used, by its own path.
  const std::string& path() const { return path_; }

 private:
  int fd_ = -1;
  std::string problem_;
  std::string path_;
};

}  // namespace platform
