/*
 * Feeds one composed picture per retrace to the recordings that are on and settles their files
 * when they end. FrameShown skips repeated calls and unchanged screens, composes the visible frame
 * once and passes it to each GifRecording; one that refuses it is reported, placed and removed
 * while the others go on. Stop takes an entry out of recordings_, finishes its GIF and then puts
 * the output in place.
 */
#include "platform/recording/screen_recorder.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/pc/display.h"
#include "platform/pc/mouse_internal.h"
#include "platform/recording/frame_output.h"
#include "platform/script/input_script.h"

namespace platform::detail {

namespace {

uint32_t CursorState() {
  if (!MouseCursorShown()) return 0;
  // Bit 31 keeps a cursor shown at column 0, row 0 apart from a hidden one; column 10, row 5 gives
  // 0x800A0005.
  return 1u << 31 | uint32_t{MouseColumn()} << 16 | MouseRow();
}

}  // namespace

void ScreenRecorder::Start(RecordingOwner owner, NewOutput output, std::string label) {
  if (Recording(owner)) Stop(owner, RetraceCount());
  // The colour table at the start is the global one: most frames use it.
  std::array<uint32_t, kColourCount> colours;
  ComposeColourTable(colours.data());
  // Braced initialisers run left to right, so the descriptor is read before output is moved from.
  Active recording{owner, std::make_unique<GifRecording>(output.descriptor, colours.data()),
                   std::move(output), std::move(label)};
  if (recording.gif->Cut()) {
    ReportCut(recording);
    Place(recording);
    return;
  }
  recordings_.push_back(std::move(recording));
  // Makes the next FrameShown in graphics mode compose a picture even when the screen has not
  // changed; the new GIF has nothing yet.
  fresh_ = true;
}

bool ScreenRecorder::Recording(RecordingOwner owner) const {
  return std::any_of(recordings_.begin(), recordings_.end(),
                     [owner](const Active& r) { return r.owner == owner; });
}

std::filesystem::path ScreenRecorder::Stop(RecordingOwner owner, uint32_t retrace) {
  const auto found = std::find_if(recordings_.begin(), recordings_.end(),
                                  [owner](const Active& r) { return r.owner == owner; });
  if (found == recordings_.end()) return {};
  Active recording = std::move(*found);
  recordings_.erase(found);
  const bool whole = recording.gif->Finish(retrace);
  if (!whole) ReportCut(recording);
  // Place is called first so that a cut recording is still put under its name, though its path is
  // not returned.
  if (!Place(recording) || !whole) return {};
  return recording.output.path;
}

void ScreenRecorder::Drop(RecordingOwner owner) {
  const auto found = std::find_if(recordings_.begin(), recordings_.end(),
                                  [owner](const Active& r) { return r.owner == owner; });
  if (found == recordings_.end()) return;
  // This uses the entry's output, so it comes before the erase, which destroys the GifRecording
  // and closes its descriptor.
  DropNewOutput(found->output);
  recordings_.erase(found);
}

void ScreenRecorder::StopAll(uint32_t retrace) {
  while (!recordings_.empty()) Stop(recordings_.front().owner, retrace);
}

void ScreenRecorder::FrameShown(uint32_t retrace) {
  // given_ lets the first call through when its retrace is 0, the value lastRetrace_ starts with.
  if (given_ && retrace == lastRetrace_) return;
  given_ = true;
  lastRetrace_ = retrace;
  // A retrace whose first poll found the text mode shows no frame, even
  // when the graphics mode is entered and drawn later in it.
  if (recordings_.empty() || CurrentVideoMode() != VideoMode::Graphics) return;
  if (!SomethingChanged()) return;
  pixels_.resize(kFrameSize);
  ComposeVisibleFrame(pixels_.data());
  for (auto r = recordings_.begin(); r != recordings_.end();) {
    if (r->gif->AddFrame(pixels_.data(), retrace)) {
      ++r;
      continue;
    }
    ReportCut(*r);
    Place(*r);
    r = recordings_.erase(r);
  }
}

bool ScreenRecorder::SomethingChanged() {
  const uint8_t* frame = VideoSegment();
  const uint8_t* colours = ColourTableLevels();
  const uint32_t cursor = CursorState();
  // fresh_ is tested first because lastFrame_ is empty until the first pass and must not be
  // compared then.
  if (!fresh_ && lastCursor_ == cursor &&
      std::memcmp(lastFrame_.data(), frame, kFrameSize) == 0 &&
      std::memcmp(lastColours_.data(), colours, kColourTableBytes) == 0) {
    return false;
  }
  fresh_ = false;
  lastFrame_.assign(frame, frame + kFrameSize);
  std::memcpy(lastColours_.data(), colours, kColourTableBytes);
  lastCursor_ = cursor;
  return true;
}

// The script's lines quote its file names printably, as all its lines do.
std::string ScreenRecorder::ShownPath(const Active& recording) const {
  return recording.owner == RecordingOwner::Script ? PrintableText(recording.output.path)
                                                   : recording.output.path;
}

void ScreenRecorder::ReportCut(const Active& recording) const {
  std::fprintf(stderr, "%s: recording to '%s' cut: %s\n", recording.label.c_str(),
               ShownPath(recording).c_str(), recording.gif->Problem().c_str());
}

bool ScreenRecorder::Place(Active& recording) const {
  const std::optional<std::string> why = PlaceNewOutput(recording.output);
  if (!why) return true;
  std::fprintf(stderr, "%s: cannot write '%s': %s\n", recording.label.c_str(),
               ShownPath(recording).c_str(), why->c_str());
  return false;
}

}  // namespace platform::detail
