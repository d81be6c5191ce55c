// An animated GIF of the frames a person sees, written to its file as they
// come. Each frame stores only the rectangle where it differs from the one
// before; its delay is the time until the next different frame, so a frame
// equal to the one before only lengthens that one. Delays count hundredths
// of a second and follow the retraces (1/70 s) they stand for, so the
// recording's time never strays half a hundredth from the run's. The file
// loops forever.
//
// Memory stays bounded however long it runs: the frame shown last, the
// encoded bytes of the one frame whose delay is not yet known, and giflib's
// coder. A write that fails cuts the recording: the file is ended after the
// last frame written whole, so it stays a valid GIF where it can still be
// written, and nothing more is written.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/recording/colour_slots.h"

// giflib's coder, known here only by name, so that the recorder's users
// need not see giflib's header.
struct GifFileType;

namespace platform::detail {

// Hundredths of a second from retrace 0 to retrace n: n / 70 s, rounded.
uint64_t RetraceHundredths(uint64_t retraces);

class GifRecording {
 public:
  // Takes over the descriptor of a file open for writing (closed at the
  // end) and writes the header: 320 x 200, the global colour table of 256
  // 0xAARRGGBB colours, and the loop.
  GifRecording(int descriptor, const uint32_t* globalColours);
  ~GifRecording();
  GifRecording(const GifRecording&) = delete;
  GifRecording& operator=(const GifRecording&) = delete;

  // The frame of 320 x 200 0xAARRGGBB pixels shown from the start of the
  // retrace on (retraces counted by the caller's clock, rising). False when
  // the recording is cut; Problem() says why.
  bool AddFrame(const uint32_t* pixels, uint32_t retrace);
  // Ends the file: the last frame lasts until the retrace, and at least
  // one retrace. False when a write failed.
  bool Finish(uint32_t retrace);

  bool Cut() const { return cut_; }
  // Why the recording was cut: the system's words for the failure.
  const std::string& Problem() const { return problem_; }

 private:
  struct Rect {
    uint16_t left = 0;
    uint16_t top = 0;
    uint16_t width = 0;
    uint16_t height = 0;
  };

  static int Collect(GifFileType* gif, const uint8_t* bytes, int length);
  // The bounds of the pixels that differ from what the GIF shows; width 0
  // when none does.
  Rect ChangedRect(const uint32_t* pixels) const;
  // The rectangle's pixels as indices into the global table; false when a
  // colour is not in it.
  bool IndexByGlobalTable(const uint32_t* pixels, Rect rect);
  // The rectangle's pixels as indices into a table of its own colours, in
  // the order they come; returns how many there are.
  uint16_t IndexByOwnTable(const uint32_t* pixels, Rect rect);
  // Appends one frame of the pixels inside the rectangle to the unwritten
  // bytes, with the given delay, which SetHeldDelay may still change.
  bool EncodeFrame(const uint32_t* pixels, Rect rect, uint16_t delay);
  void SetHeldDelay(uint16_t delay);
  // Gives the held frame its delay until the time (hundredths since the
  // first frame), adding frames that repeat it where that is longer than
  // one delay can say, and writes it out.
  bool CloseHeldFrame(uint64_t untilHundredths);
  bool WriteOut();
  // Ends the file after the last whole frame and closes it.
  void CutShort(int error);
  bool Failed(const std::string& problem);
  void CloseDescriptor();

  int descriptor_;
  GifFileType* gif_ = nullptr;
  std::array<uint32_t, kGifColours> frameColours_{};  // a frame's own table, 0xRRGGBB
  ColourSlots globalSlots_;
  ColourSlots frameSlots_;
  std::vector<uint32_t> shown_;         // what a viewer shows after the last frame
  std::vector<uint8_t> indices_;        // one frame's rectangle, row by row
  std::vector<uint8_t> unwritten_;      // bytes not yet in the file
  size_t heldDelayAt_ = 0;              // where in unwritten_ the held delay goes
  bool holding_ = false;                // a frame waits for its delay
  bool started_ = false;                // the first frame has come
  uint32_t firstRetrace_ = 0;
  uint32_t heldRetrace_ = 0;            // retraces from the first frame to the held one
  uint64_t committed_ = 0;              // bytes in the file, ending with a whole frame
  bool cut_ = false;
  bool finished_ = false;
  std::string problem_;
};

}  // namespace platform::detail
