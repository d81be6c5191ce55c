// The recordings the machine makes of what it shows: QRB_RECORD's of the
// whole run, the script's of one stretch and the window's F11 ones, each an
// animated GIF. Every recording is fed the frame of each retrace the
// machine shows while the display is in the graphics mode.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/files/new_output.h"
#include "platform/pc/display_internal.h"
#include "platform/recording/gif_recording.h"

namespace platform::detail {

enum class RecordingOwner : uint8_t { Settings, Script, Window };

class ScreenRecorder {
 public:
  // Records into an output just opened, whose descriptor the recording
  // owns. label starts the line written when it is cut or cannot be put in
  // place ("QRB_RECORD", "QRB_INPUT: line 4", "F11"). An owner's recording
  // already on is ended first.
  void Start(RecordingOwner owner, NewOutput output, std::string label);
  bool Recording(RecordingOwner owner) const;
  // Ends the owner's recording with a whole file, put in place. The path of
  // the file written, or empty when none was on or it was cut or could not
  // be put in place (a line said so).
  std::filesystem::path Stop(RecordingOwner owner, uint32_t retrace);
  void StopAll(uint32_t retrace);
  // Ends the owner's recording without putting anything in place.
  void Drop(RecordingOwner owner);

  // The frame shown from the start of this retrace: given to every
  // recording unless nothing has changed since the last one given. Only
  // the first call in a retrace counts; a recording started after it gets
  // its first frame at the next retrace.
  void FrameShown(uint32_t retrace);
  // A recording started since the last frame given waits for its first.
  bool AwaitsFirstFrame() const { return fresh_ && !recordings_.empty(); }

 private:
  struct Active {
    RecordingOwner owner;
    std::unique_ptr<GifRecording> gif;
    NewOutput output;
    std::string label;
  };

  // True when the frame, the colour table or the cursor differs from what
  // was given last, which it then becomes.
  bool SomethingChanged();
  void ReportCut(const Active& recording) const;
  // The file under its name, even when it was cut; false (a line said why)
  // when it cannot be.
  bool Place(Active& recording) const;
  std::string ShownPath(const Active& recording) const;

  std::vector<Active> recordings_;
  std::vector<uint8_t> lastFrame_;
  std::array<uint8_t, kColourTableBytes> lastColours_{};
  uint32_t lastCursor_ = 0;  // shown, column and row
  bool fresh_ = true;        // a recording waits for its first frame
  bool given_ = false;       // a retrace's frame was given
  uint32_t lastRetrace_ = 0;
  std::vector<uint32_t> pixels_;
};

}  // namespace platform::detail
