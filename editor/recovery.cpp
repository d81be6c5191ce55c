#include "editor/recovery.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "editor/editor_state.h"
#include "editor/unsaved_changes.h"
#include "platform/dos_name.h"
#include "platform/printable_text.h"
#include "platform/program_end.h"
#include "resource/kept_pictures.h"

namespace editor {

namespace {

resource::RecoveryPlace place;
bool keeping = false;
uint32_t keptCount = 0;
std::optional<uint16_t> notKept;
bool reported = false;

const char* CauseName(DiscardCause cause) {
  switch (cause) {
    case DiscardCause::Load: return "load";
    case DiscardCause::Undo: return "undo";
    case DiscardCause::Quit: return "quit";
    case DiscardCause::Close: return "close";
    case DiscardCause::Signal: return "signal";
    case DiscardCause::Error: return "error";
  }
  return "unknown";
}

// The resource file as the host names it, in full.
std::string SourcePath() {
  const std::string dosName = std::string(ResourceDirectory.View()) + kResourceFileName;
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
      std::filesystem::path(place.folder) / resource::kKeptPicturesFileName;
  return std::filesystem::equivalent(source, kept, error) && !error;
}

void KeepAtProgramEnd(platform::ProgramEnd why) {
  switch (why) {
    case platform::ProgramEnd::WindowClosed: KeepIfChanged(DiscardCause::Close); break;
    case platform::ProgramEnd::StopSignal: KeepIfChanged(DiscardCause::Signal); break;
    case platform::ProgramEnd::RunTimeError: KeepIfChanged(DiscardCause::Error); break;
    case platform::ProgramEnd::DisplayLost: KeepIfChanged(DiscardCause::Close); break;
  }
  ReportKeptPictures();
}

}  // namespace

void StartKeeping(const resource::RecoveryPlace& where) {
  place = where;
  keeping = !place.off;
  keptCount = 0;
  notKept.reset();
  reported = false;
  if (keeping) platform::SetProgramEndHandler(KeepAtProgramEnd);
}

void KeepIfChanged(DiscardCause cause) {
  if (!keeping) return;
  const std::optional<resource::ImageRecord> record = UnsavedRecord();
  if (!record) return;
  const uint16_t number = LoadedPicture;
  if (place.folder.empty()) {
    std::fprintf(stderr, "EditQRB: picture %u not kept for recovery: %s\n", number,
                 place.problem.c_str());
    notKept = number;
    return;
  }
  resource::KeptPicture picture;
  picture.time = resource::KeepingTime();
  picture.source = SourcePath();
  picture.picture = number;
  picture.cause = CauseName(cause);
  picture.record = *record;
  if (EditingTheRecoveryFile(picture.source)) return;
  if (auto why = resource::KeepPicture(place.folder, picture)) {
    std::fprintf(stderr, "EditQRB: picture %u not kept for recovery: %s\n", number, why->c_str());
    notKept = number;
    return;
  }
  ++keptCount;
  notKept.reset();
}

KeepingState CurrentKeepingState() { return KeepingState{keptCount, notKept}; }

void ReportKeptPictures() {
  if (keptCount == 0 || reported) return;
  reported = true;
  std::fprintf(stderr, "EditQRB: kept %u %s with unsaved changes in %s (qrb recover lists them)\n",
               keptCount, keptCount == 1 ? "picture" : "pictures",
               platform::PrintableText(place.folder).c_str());
}

void ResetRecovery() {
  if (keeping) platform::SetProgramEndHandler(nullptr);
  place = resource::RecoveryPlace();
  keeping = false;
  keptCount = 0;
  notKept.reset();
  reported = false;
}

}  // namespace editor
