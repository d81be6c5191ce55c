#include "resource/recovery/kept_pictures.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <random>

#include "platform/files/private_folder.h"
#include "resource/recovery/folder_lock.h"
#include "resource/recovery/kept_folder.h"
#include "resource/recovery/kept_folder_write.h"
#include "resource/recovery/kept_index.h"
#include "resource/recovery/whole_file.h"

namespace resource {

namespace {

bool IsStandingOf(const KeptPicture& entry, const std::string& run, const std::string& source,
                  std::optional<uint16_t> picture) {
  return entry.indexed && !entry.run.empty() && entry.run == run && entry.source == source &&
         entry.picture == picture;
}

// Moves a damaged folder's files aside under names of their own, so that
// nothing they hold is lost and a fresh folder can start beside them.
std::optional<std::string> MoveAside(const std::string& folder, const std::string& damage,
                                     std::string* notice) {
  std::string moved;
  for (const char* name : {kKeptPicturesFileName, kKeptPicturesIndexName}) {
    const std::string path = InKeptFolder(folder, name);
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) continue;
    std::string aside;
    for (int n = 1; n <= 1000 && aside.empty(); ++n) {
      std::string candidate = path + ".damaged";
      if (n > 1) candidate += '-' + std::to_string(n);
      if (::lstat(candidate.c_str(), &status) != 0 && errno == ENOENT) aside = candidate;
    }
    if (aside.empty() || ::rename(path.c_str(), aside.c_str()) != 0) {
      return damage + "; its " + name + " could not be moved aside";
    }
    moved += (moved.empty() ? "" : " and ") + aside.substr(aside.rfind('/') + 1);
  }
  if (notice != nullptr) {
    *notice = damage + "; its files were moved aside as " + moved + " and a fresh one was started";
  }
  return std::nullopt;
}

// Why the folder is not to be touched at all, looked at before its lock is
// taken: only a folder whose index does not start with the mark is read.
std::optional<std::string> RefusedBeforeLocking(const std::string& folder) {
  std::vector<uint8_t> start;
  const size_t markLine = kKeptIndexMarker.size() + 1;
  if (ReadWholeFile(InKeptFolder(folder, kKeptPicturesIndexName), start, markLine - 1)) {
    return std::nullopt;  // the read under the lock says why
  }
  const std::string_view text(reinterpret_cast<const char*>(start.data()), start.size());
  if (text.substr(0, text.find('\n')) == kKeptIndexMarker) return std::nullopt;
  const KeptFolderContents contents = InspectKeptFolder(folder);
  if (contents.state == KeptFolderState::Foreign) return contents.problem;
  return std::nullopt;
}

// The standing entries with a newer one of the same run, source and
// picture after them: old copies left by a keep stopped part way, which go
// with the folder's next change.
std::vector<bool> SupersededStanding(const std::vector<KeptPicture>& kept) {
  std::vector<bool> superseded(kept.size());
  for (size_t n = 0; n < kept.size(); ++n) {
    const KeptPicture& entry = kept[n];
    if (!entry.indexed || entry.run.empty()) continue;
    for (size_t later = n + 1; later < kept.size() && !superseded[n]; ++later) {
      superseded[n] = IsStandingOf(kept[later], entry.run, entry.source, entry.picture);
    }
  }
  return superseded;
}

// Which kept pictures a change takes out (by number and entry), and the
// picture it adds as the newest, when it adds one.
struct FolderChange {
  std::function<bool(size_t, const KeptPicture&)> takesOut;
  std::optional<KeptPicture> adds;
};

// Takes out the standing entries of that run, source and picture: there
// is one, or two left by a keep stopped part way.
std::function<bool(size_t, const KeptPicture&)> StandingOf(const std::string& run,
                                                            const std::string& source,
                                                            std::optional<uint16_t> picture) {
  return [=](size_t, const KeptPicture& entry) {
    return IsStandingOf(entry, run, source, picture);
  };
}

std::string RefusalOf(const std::string& problem) {
  return problem + ", so no picture is kept there";
}

// The text with the path the folder was used by named as the folder.
std::string Named(std::string text, const std::string& usedBy, const std::string& folder) {
  if (usedBy == folder) return text;
  for (size_t at = text.find(usedBy); at != std::string::npos;
       at = text.find(usedBy, at + folder.size())) {
    text.replace(at, usedBy.size(), folder);
  }
  return text;
}

std::optional<std::string> ChangeOpenedFolder(const std::string& folder, bool keeping,
                                              std::string* notice, const FolderChange& change);

// A keep makes the folder when it is missing and starts afresh beside a
// damaged one; a removal changes neither. A change that takes out nothing
// and adds nothing writes nothing. The folder is used through the folder
// opened and looked at (UnsafeRecoveryFolder).
std::optional<std::string> ChangeFolder(const std::string& folder, bool keeping,
                                        std::string* notice, const FolderChange& change) {
  if (notice != nullptr) notice->clear();
  if (!keeping) {
    struct stat status {};
    if (::stat(folder.c_str(), &status) != 0) return std::nullopt;
  }
  if (auto why = MakeFolders(folder)) return why;
  const platform::PrivateFolder opened(folder);
  if (!opened.problem().empty()) return RefusalOf(opened.problem());
  auto why = ChangeOpenedFolder(opened.path(), keeping, notice, change);
  if (notice != nullptr) *notice = Named(*notice, opened.path(), folder);
  if (why) return Named(*why, opened.path(), folder);
  return std::nullopt;
}

std::optional<std::string> ChangeOpenedFolder(const std::string& folder, bool keeping,
                                              std::string* notice, const FolderChange& change) {
  // Someone's own folder gets not even the lock file.
  if (auto why = RefusedBeforeLocking(folder)) return why;
  const FolderLock lock(folder);
  if (!lock.problem().empty()) return lock.problem();

  KeptFolderContents contents = InspectKeptFolder(folder);
  switch (contents.state) {
    case KeptFolderState::Foreign:
    case KeptFolderState::Unreadable: return contents.problem;
    case KeptFolderState::Damaged:
      if (!keeping) return contents.problem;
      if (auto why = MoveAside(folder, contents.problem, notice)) return why;
      contents = KeptFolderContents();
      break;
    case KeptFolderState::Empty:
    case KeptFolderState::Recovery:
    case KeptFolderState::FirstVersion: break;
  }
  KeptChange written;
  written.taken = SupersededStanding(contents.kept);
  bool takes = std::find(written.taken.begin(), written.taken.end(), true) != written.taken.end();
  for (size_t n = 0; n < contents.kept.size() && change.takesOut; ++n) {
    written.taken[n] = written.taken[n] || change.takesOut(n, contents.kept[n]);
    takes = takes || written.taken[n];
  }
  if (!takes && !change.adds) return std::nullopt;
  written.added = change.adds;
  return WriteKeptChange(folder, contents, written);
}

}  // namespace

std::optional<std::string> ReadKeptPictures(const std::string& folder,
                                            std::vector<KeptPicture>& kept) {
  KeptFolderContents contents = InspectKeptFolder(folder);
  kept = std::move(contents.kept);
  if (contents.problem.empty()) return std::nullopt;
  return contents.problem;
}

std::optional<std::string> KeepPicture(const std::string& folder, const KeptPicture& picture,
                                       std::string* notice) {
  return ChangeFolder(folder, true, notice, {.takesOut = nullptr, .adds = picture});
}

std::optional<std::string> KeepStanding(const std::string& folder, const KeptPicture& picture,
                                        std::string* notice) {
  if (picture.run.empty()) return "cannot keep a standing picture without its run";
  return ChangeFolder(folder, true, notice,
                      {.takesOut = StandingOf(picture.run, picture.source, picture.picture),
                       .adds = picture});
}

std::optional<std::string> RemoveStanding(const std::string& folder, const std::string& run,
                                          const std::string& source, uint16_t picture) {
  return ChangeFolder(folder, false, nullptr,
                      {.takesOut = StandingOf(run, source, picture), .adds = std::nullopt});
}

std::optional<std::string> SettleStanding(const std::string& folder, const KeptPicture& picture,
                                          std::string* notice) {
  KeptPicture settled = picture;
  settled.run.clear();
  FolderChange change{.takesOut = nullptr, .adds = settled};
  if (!picture.run.empty()) {
    change.takesOut = StandingOf(picture.run, picture.source, picture.picture);
  }
  return ChangeFolder(folder, true, notice, change);
}

std::optional<std::string> DropKeptPicture(const std::string& folder, size_t n,
                                           const ImageRecord& record) {
  bool found = false;
  const auto dropped = [&](size_t at, const KeptPicture& entry) {
    found = found || (at == n && entry.record.bytes == record.bytes);
    return at == n && entry.record.bytes == record.bytes;
  };
  const FolderChange change{.takesOut = dropped, .adds = std::nullopt};
  if (auto why = ChangeFolder(folder, false, nullptr, change)) return why;
  if (!found) return "kept picture " + std::to_string(n) + " is not there any more";
  return std::nullopt;
}

std::optional<std::string> UnsafeRecoveryFolder(const std::string& folder) {
  struct stat status {};
  if (::stat(folder.c_str(), &status) != 0) return std::nullopt;
  const platform::PrivateFolder opened(folder);
  if (opened.problem().empty()) return std::nullopt;
  return RefusalOf(opened.problem());
}

std::optional<std::string> MakePrivateFolderBeside(const std::string& folder, std::string& made) {
  std::string base = folder;
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  const std::string beside = base + "-private";
  if (::mkdir(beside.c_str(), 0700) == 0 || (errno == EEXIST && !UnsafeRecoveryFolder(beside))) {
    made = beside;
    return std::nullopt;
  }
  std::string unforeseen = beside + "-XXXXXX";
  if (::mkdtemp(unforeseen.data()) == nullptr) {
    return "cannot make a private folder beside " + folder + ": " + std::strerror(errno);
  }
  made = unforeseen;
  return std::nullopt;
}

std::string NewRunToken() {
  std::random_device device;
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(now).count();
  char text[64];
  std::snprintf(text, sizeof text, "%ld-%llx-%08x", static_cast<long>(::getpid()),
                static_cast<unsigned long long>(micros), static_cast<unsigned>(device()));
  return text;
}

std::string KeepingTime() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  const size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S%z", &local);
  return std::string(text, length);
}

}  // namespace resource
