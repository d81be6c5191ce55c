// The recovery folder's lock, so that two runs never interleave their
// changes to it. Taking it waits while another run holds it, backing off up
// to a tenth of a second between tries, for as long as any keep may take
// (ten seconds); only a lock held longer than that, by a run stopped in the
// middle of a keep, makes it give up.
//
// In the page, where flock does nothing, the lock file's open is the lock:
// opening "lock" in the folder waits for the page's lock of the folder,
// held by one run of any tab at a time, and brings the run's copy of the
// folder up to date from the stored one; closing that descriptor lets it
// go (platform/web/page_bridge.js). So a lock opens the file once and
// closes it only to let go; a second open of it would wait on itself.
#pragma once

#include <string>

namespace resource {

class FolderLock {
 public:
  explicit FolderLock(const std::string& folder);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  // Why the lock could not be taken; empty when it is held.
  const std::string& problem() const { return problem_; }

 private:
  int fd_ = -1;
  std::string problem_;
};

}  // namespace resource
