// The machine shown on the page's canvas: the frame as the window shows it
// (the page scales it at 4:3 without smoothing), and the keyboard and mouse
// the page gathered, sorted by the window's own tables.
#include <emscripten.h>

#include <array>
#include <string>

#include "platform/core/keep_request.h"
#include "platform/core/machine_clock.h"
#include "platform/machine/backend.h"
#include "platform/pc/display.h"
#include "platform/screen/window_keys.h"
#include "platform/screen/window_viewport.h"
#include "platform/web/page_bridge.h"
#include "platform/web/rgba_pixels.h"

namespace platform::detail {

namespace {

// Keeps two frames: rgba_ is the one the page was last given, next_ the one being converted for
// comparison. Frames go out through Present; input comes in through PollInput, which takes it from
// the page piece by piece and has Deliver pass it to the sink.
class CanvasBackend final : public DisplayBackend {
 public:
  bool OpenScreen(std::string_view title) override {
    if (open_) return true;
    const std::string name(title);
    open_ = qrb_page_open_screen(name.c_str()) != 0;
    // This lies outside the 320 x 200 frame, so the first pointer position within the frame counts
    // as a move.
    pointer_ = FramePixel{UINT16_MAX, UINT16_MAX};
    // A reopened canvas needs its first frame drawn even when it equals the one still in rgba_.
    shown_ = false;
    return open_;
  }

  void CloseScreen() override {
    if (!open_) return;
    qrb_page_close_screen();
    open_ = false;
  }

  bool ScreenOpen() const override { return open_; }

  void SetTitle(std::string_view title) override {
    const std::string name(title);
    qrb_page_set_title(name.c_str());
  }

  // The canvas keeps what it shows: a frame the same as the one shown is
  // not drawn again.
  void Present(const uint32_t* pixels) override {
    if (!open_) return;
    // Taken before the conversion, so that the cost the page works out includes it.
    const double started = emscripten_get_now();
    ToRgba(pixels, next_.data());
    if (shown_ && next_ == rgba_) return;
    // Swapping keeps the new frame for the next comparison without copying its 256000 bytes; the
    // old one, now in next_, is overwritten whole by the next ToRgba.
    rgba_.swap(next_);
    shown_ = true;
    qrb_page_present(rgba_.data(), started, ClockRetraces());
  }

  void ShowRecording(bool on) override {
    if (on == recordingShown_) return;
    recordingShown_ = on;
    qrb_page_show_recording(on ? 1 : 0);
  }

  bool HandOverRecording(const std::filesystem::path& path) override {
    return qrb_page_hand_over_recording(path.c_str()) != 0;
  }

  // The page wakes the program as soon as input comes.
  void WaitForInput(std::chrono::nanoseconds time) override { SleepUntilInput(ClockNow() + time); }

  bool PollInput(InputSink& sink) override {
    if (!open_) return false;
    bool delivered = false;
    std::array<int32_t, kPageInputFields> field{};
    for (PageInput kind; (kind = static_cast<PageInput>(qrb_page_next_input(field.data()))) !=
                         PageInput::None;) {
      // Deliver stands left of the || so that it runs for each input. The other way round, inputs
      // after the first delivered one would be taken from the page and dropped.
      delivered = Deliver(sink, kind, field) || delivered;
    }
    return delivered;
  }

 private:
  // Returns whether the sink was told anything: a key without a BIOS key, text without keys and a
  // pointer still in the same pixel give false.
  bool Deliver(InputSink& sink, PageInput kind, const std::array<int32_t, kPageInputFields>& field) {
    switch (kind) {
      case PageInput::Key: {
        const WindowKey key = WindowKeyFor(static_cast<uint16_t>(field[0]), field[1] != 0,
                                           field[2] != 0);
        if (!key.bios) return false;
        sink.KeyPressed(*key.bios);
        return true;
      }
      case PageInput::Text: {
        const std::string text(1, static_cast<char>(field[0]));
        bool typed = false;
        for (const BiosKey key : KeysForText(text)) {
          sink.KeyPressed(key);
          typed = true;
        }
        return typed;
      }
      case PageInput::Pointer: {
        const FramePixel pixel = FramePixelAt(ViewRect{0, 0, field[2], field[3]}, field[0], field[1]);
        // Several canvas positions can fall in one frame pixel; the sink hears only of a change of
        // pixel.
        if (pixel == pointer_) return false;
        pointer_ = pixel;
        sink.PointerMoved(pixel.column, pixel.row);
        return true;
      }
      case PageInput::Button:
        sink.ButtonChanged(static_cast<uint16_t>(field[0]), field[1] != 0);
        return true;
      case PageInput::Close:
        sink.CloseRequested();
        return true;
      case PageInput::KeepNow:
        // The request goes past the sink, so it does not count as delivered input.
        RequestKeepNow();
        return false;
      case PageInput::Record:
        sink.RecordingToggled();
        return true;
      case PageInput::None:
        break;
    }
    return false;
  }

  bool open_ = false;
  bool recordingShown_ = false;
  FramePixel pointer_{UINT16_MAX, UINT16_MAX};
  std::array<uint8_t, kFrameSize * 4> rgba_{};
  std::array<uint8_t, kFrameSize * 4> next_{};
  bool shown_ = false;
};

}  // namespace

// In a browser the page's canvas is the screen; the page lays it out, so
// the window's scale is not used.
std::unique_ptr<DisplayBackend> MakeScreenBackend(uint16_t) {
  return std::make_unique<CanvasBackend>();
}

}  // namespace platform::detail

// The retrace the machine's clock is in now, for the page to say at which
// retrace input came and at which the program took it.
extern "C" EMSCRIPTEN_KEEPALIVE uint32_t qrb_page_retrace() {
  return platform::detail::ClockRetraces();
}
