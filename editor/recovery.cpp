#include "editor/recovery.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "editor/editor_state.h"
#include "editor/unsaved_changes.h"
#include "platform/core/background_work.h"
#include "platform/core/keep_request.h"
#include "platform/core/program_end.h"
#include "platform/files/dos_name.h"
#include "platform/files/printable_text.h"
#include "platform/pc/timer.h"
#include "resource/recovery/kept_pictures.h"

namespace editor {

namespace {

// This run's standing entry: the picture shown, while it has unsaved
// changes.
struct Standing {
  bool mayStand = false;  // an entry may be in the folder
  bool written = false;   // the last standing keep reached the folder
  std::string folder;     // the folder it reached
  std::string source;
  uint16_t picture = 0;
  std::optional<resource::ImageRecord> record;  // what was last sent to stand
};

// What the folder's work in the background answered. The work writes
// problem, notice, folder and moved; they are read once it has ended.
struct Answer {
  bool pending = false;
  bool removal = false;
  uint16_t picture = 0;
  std::optional<std::string> problem;
  std::string notice;
  std::string folder;  // where the work kept the picture
  std::string moved;   // why it was kept in a private folder instead, when it was moved there
};

// Everything keeping carries through the run, with its program-start
// values, so that ResetRecovery puts it back in one assignment.
struct RecoveryState {
  resource::RecoveryPlace place;
  // Where the pictures go: the place's folder, or the private folder made
  // beside it when that one may not be used.
  std::string keptFolder;
  bool keeping = false;
  std::string runToken;
  uint32_t keptCount = 0;  // ordinary kept pictures of this run
  std::optional<uint16_t> notKept;
  bool reported = false;
  Standing standing;
  // When a change that does not stand yet was first seen.
  std::optional<uint16_t> unkeptSince;
  // What TendStandingKeep last found, so that it sees changes made between
  // its turns (a keep the machine asked for) too.
  KeepingState lastTended;
  Answer answer;
};

RecoveryState recoveryState;

const char* CauseName(DiscardCause cause) {
  switch (cause) {
    case DiscardCause::Load: return "load";
    case DiscardCause::Undo: return "undo";
    case DiscardCause::Quit: return "quit";
    case DiscardCause::Close: return "close";
    case DiscardCause::Signal: return "signal";
    case DiscardCause::Error: return "error";
    case DiscardCause::Display: return "display";
  }
  return "unknown";
}

// The resource file as the host names it, in full.
std::string SourcePath() {
  const std::string dosName = std::string(editorState.resourceDirectory.View()) + kResourceFileName;
  const std::filesystem::path host = platform::MapDosName(dosName);
  std::error_code error;
  const std::filesystem::path full = std::filesystem::canonical(host, error);
  return error ? std::filesystem::absolute(host, error).string() : full.string();
}

// A picture of the recovery file itself is not kept there: the file is
// replaced by every keep, and the editor would go on writing into the
// replaced one.
bool EditingTheRecoveryFile(const std::string& source) {
  std::error_code error;
  const std::filesystem::path kept =
      std::filesystem::path(recoveryState.keptFolder) / resource::kKeptPicturesFileName;
  return std::filesystem::equivalent(source, kept, error) && !error;
}

resource::KeptPicture PictureToKeep(const resource::ImageRecord& record, const char* cause) {
  resource::KeptPicture picture;
  picture.time = resource::KeepingTime();
  picture.source = SourcePath();
  picture.picture = editorState.loadedPicture;
  picture.cause = cause;
  picture.record = record;
  return picture;
}

void SayNotKept(uint16_t number, const std::string& why) {
  std::fprintf(stderr, "EditQRB: picture %u not kept for recovery: %s\n", number,
               platform::PrintableText(why).c_str());
}

void SayNotice(const std::string& notice) {
  if (!notice.empty()) {
    std::fprintf(stderr, "EditQRB: %s\n", platform::PrintableText(notice).c_str());
  }
}

// The folder a keep goes to. While it is still the place's own, it is
// looked at first: one that is someone else's or that others may write in
// is not used, and a private folder beside it takes the pictures for the
// rest of the run; `moved` then says so. Returns why the picture cannot be
// kept at all, or nothing. Runs on the keeping thread too: it touches
// only what it is given.
std::optional<std::string> FolderForKeeping(const std::string& chosen, std::string& folder,
                                            std::string& moved) {
  if (folder != chosen) return std::nullopt;
  const std::optional<std::string> unsafe = resource::UnsafeRecoveryFolder(chosen);
  if (!unsafe) return std::nullopt;
  std::string made;
  if (auto why = resource::MakePrivateFolderBeside(chosen, made)) return *unsafe + "; " + *why;
  folder = made;
  moved = *unsafe + "; the pictures are kept in " + made + " instead";
  return std::nullopt;
}

// Takes in the background work's answer once the work has ended.
void Collect() {
  if (!recoveryState.answer.pending) return;
  platform::FinishBackgroundWork();
  recoveryState.answer.pending = false;
  if (!recoveryState.answer.moved.empty()) {
    SayNotice(recoveryState.answer.moved);
    recoveryState.keptFolder = recoveryState.answer.folder;
  }
  SayNotice(recoveryState.answer.notice);
  if (recoveryState.answer.removal) {
    if (recoveryState.answer.problem) {
      std::fprintf(stderr, "EditQRB: picture %u still stands in the recovery folder: %s\n",
                   recoveryState.answer.picture,
                   platform::PrintableText(*recoveryState.answer.problem).c_str());
    } else {
      recoveryState.standing.written = false;
    }
    return;
  }
  if (recoveryState.answer.problem) {
    // Said once for a picture until a keep works again; the change is
    // tried again after the delay.
    if (recoveryState.notKept != recoveryState.answer.picture) {
      SayNotKept(recoveryState.answer.picture, *recoveryState.answer.problem);
    }
    recoveryState.notKept = recoveryState.answer.picture;
    recoveryState.standing.record.reset();
    return;
  }
  recoveryState.standing.written = true;
  recoveryState.standing.folder = recoveryState.answer.folder;
  recoveryState.notKept.reset();
}

void CollectWhenDone() {
  if (recoveryState.answer.pending && !platform::BackgroundWorkRunning()) Collect();
}

void StartFolderWork(bool removal, std::function<std::optional<std::string>(Answer&)> work) {
  Collect();
  recoveryState.answer = Answer{};
  recoveryState.answer.pending = true;
  recoveryState.answer.removal = removal;
  recoveryState.answer.picture = recoveryState.standing.picture;
  platform::StartBackgroundWork(
      [work = std::move(work)] { recoveryState.answer.problem = work(recoveryState.answer); });
  CollectWhenDone();
}

void WriteStanding(const resource::ImageRecord& record) {
  recoveryState.unkeptSince.reset();
  if (recoveryState.place.folder.empty()) {
    if (recoveryState.notKept != editorState.loadedPicture) {
      SayNotKept(editorState.loadedPicture, recoveryState.place.problem);
    }
    recoveryState.notKept = editorState.loadedPicture;
    return;
  }
  resource::KeptPicture picture = PictureToKeep(record, resource::kStandingCause);
  if (EditingTheRecoveryFile(picture.source)) return;
  picture.run = recoveryState.runToken;
  recoveryState.standing.mayStand = true;
  recoveryState.standing.source = picture.source;
  recoveryState.standing.picture = editorState.loadedPicture;
  recoveryState.standing.record = record;
  StartFolderWork(false, [chosen = recoveryState.place.folder, folder = recoveryState.keptFolder,
                          picture = std::move(picture)](Answer& done) mutable {
    if (auto why = FolderForKeeping(chosen, folder, done.moved)) return why;
    done.folder = folder;
    return resource::KeepStanding(folder, picture, &done.notice);
  });
}

void RemoveStandingEntry() {
  recoveryState.unkeptSince.reset();
  if (!recoveryState.standing.mayStand) return;
  Collect();
  recoveryState.standing.mayStand = false;
  recoveryState.standing.record.reset();
  const std::string folder = recoveryState.standing.folder.empty() ? recoveryState.keptFolder
                                                                   : recoveryState.standing.folder;
  StartFolderWork(true,
                  [folder, run = recoveryState.runToken, source = recoveryState.standing.source,
                   picture = recoveryState.standing.picture](Answer&) {
                    return resource::RemoveStanding(folder, run, source, picture);
                  });
}

// The machine asks for a keep now, at a poll: the page that shows the
// editor may be gone a moment later, so the keep is written before the
// poll returns.
void KeepNowForTheMachine() {
  KeepStandingNow();
  Collect();
}

void KeepAtProgramEnd(platform::ProgramEnd why) {
  switch (why) {
    case platform::ProgramEnd::WindowClosed: KeepIfChanged(DiscardCause::Close); break;
    case platform::ProgramEnd::StopSignal: KeepIfChanged(DiscardCause::Signal); break;
    case platform::ProgramEnd::RunTimeError: KeepIfChanged(DiscardCause::Error); break;
    case platform::ProgramEnd::DisplayLost: KeepIfChanged(DiscardCause::Display); break;
  }
  ReportKeptPictures();
}

}  // namespace

void StartKeeping(const resource::RecoveryPlace& where) {
  ResetRecovery();
  recoveryState.place = where;
  recoveryState.keptFolder = recoveryState.place.folder;
  recoveryState.keeping = !recoveryState.place.off;
  if (!recoveryState.keeping) return;
  recoveryState.runToken = resource::NewRunToken();
  platform::SetProgramEndHandler(KeepAtProgramEnd);
  platform::SetKeepNowHandler(KeepNowForTheMachine);
}

void KeepIfChanged(DiscardCause cause) {
  if (!recoveryState.keeping) return;
  Collect();
  const std::optional<resource::ImageRecord> record = UnsavedRecord();
  if (!record) {
    RemoveStandingEntry();
    return;
  }
  recoveryState.unkeptSince.reset();
  const uint16_t number = editorState.loadedPicture;
  if (recoveryState.place.folder.empty()) {
    SayNotKept(number, recoveryState.place.problem);
    recoveryState.notKept = number;
    return;
  }
  resource::KeptPicture picture = PictureToKeep(*record, CauseName(cause));
  if (EditingTheRecoveryFile(picture.source)) return;
  std::string moved;
  if (auto why = FolderForKeeping(recoveryState.place.folder, recoveryState.keptFolder, moved)) {
    SayNotKept(number, *why);
    recoveryState.notKept = number;
    return;
  }
  SayNotice(moved);
  const bool settle = recoveryState.standing.mayStand;
  if (settle) picture.run = recoveryState.runToken;
  recoveryState.standing = Standing{};
  std::string notice;
  const std::optional<std::string> why =
      settle ? resource::SettleStanding(recoveryState.keptFolder, picture, &notice)
             : resource::KeepPicture(recoveryState.keptFolder, picture, &notice);
  SayNotice(notice);
  if (why) {
    SayNotKept(number, *why);
    recoveryState.notKept = number;
    return;
  }
  ++recoveryState.keptCount;
  recoveryState.notKept.reset();
}

void WatchUnsavedRecord(const std::optional<resource::ImageRecord>& record) {
  if (!recoveryState.keeping) return;
  if (!record) {
    RemoveStandingEntry();
    return;
  }
  if (recoveryState.standing.record && recoveryState.standing.record->bytes == record->bytes) {
    recoveryState.unkeptSince.reset();
  } else if (!recoveryState.unkeptSince) {
    recoveryState.unkeptSince = platform::BiosTickCount();
  }
}

bool TendStandingKeep() {
  if (!recoveryState.keeping) return false;
  CollectWhenDone();
  const bool due = recoveryState.unkeptSince &&
                   static_cast<uint16_t>(platform::BiosTickCount() - *recoveryState.unkeptSince) >=
                       kStandingKeepDelay;
  if (due) KeepStandingNow();
  const KeepingState now = CurrentKeepingState();
  const bool changed = !(now == recoveryState.lastTended);
  recoveryState.lastTended = now;
  return changed;
}

TendingDue WhenTendingIsDue() {
  if (!recoveryState.keeping) return {};
  if (recoveryState.answer.pending) return {.everyTurn = true, .tick = std::nullopt};
  if (!recoveryState.unkeptSince) return {};
  return {.everyTurn = false,
          .tick = static_cast<uint16_t>(*recoveryState.unkeptSince + kStandingKeepDelay)};
}

void KeepStandingNow() {
  if (!recoveryState.keeping) return;
  const std::optional<resource::ImageRecord> record = UnsavedRecord();
  if (!record) return;
  if (recoveryState.standing.record && recoveryState.standing.record->bytes == record->bytes) {
    recoveryState.unkeptSince.reset();
    return;
  }
  WriteStanding(*record);
}

KeepingState CurrentKeepingState() {
  return KeepingState{
      recoveryState.keptCount + (recoveryState.standing.written ? 1u : 0u), recoveryState.notKept,
      recoveryState.keptFolder == recoveryState.place.folder ? std::string()
                                                             : recoveryState.keptFolder};
}

void ReportKeptPictures() {
  if (recoveryState.keptCount == 0 || recoveryState.reported) return;
  recoveryState.reported = true;
  std::fprintf(stderr, "EditQRB: kept %u %s with unsaved changes in %s (qrb recover lists them)\n",
               recoveryState.keptCount, recoveryState.keptCount == 1 ? "picture" : "pictures",
               platform::PrintableText(recoveryState.keptFolder).c_str());
}

void ResetRecovery() {
  Collect();
  if (recoveryState.keeping) {
    platform::SetProgramEndHandler(nullptr);
    platform::SetKeepNowHandler(nullptr);
  }
  recoveryState = RecoveryState{};
}

}  // namespace editor
