// What the page does for the machine (page_bridge.js): its canvas, the
// input it gathered, pictures encoded by the browser.
#pragma once

#include <chrono>
#include <cstdint>

namespace platform::detail {

// Input the page gathered, in the order it came.
enum class PageInput : int32_t {
  None = 0,
  // fields: USB keyboard usage, Alt held, Num Lock on
  Key = 1,
  // fields: the character typed
  Text = 2,
  // fields: x, y, width, height: the position over the canvas and its size,
  // all in the same units
  Pointer = 3,
  // fields: the mouse driver's button bit, down
  Button = 4,
  // the page ends the program (another one starts, or the page closes)
  Close = 5,
  // the page is being hidden or left, and may be discarded without a word:
  // unsaved work is to be kept now
  KeepNow = 6,
  // the person starts or ends a recording (the page's Record button)
  Record = 7,
};

inline constexpr int kPageInputFields = 4;

// Returns once the page clock (ClockNow) has reached when, or before when
// the page has input for the program.
void SleepUntilInput(std::chrono::steady_clock::time_point when);

}  // namespace platform::detail

extern "C" {
// True when the page shows the canvas.
int qrb_page_open_screen(const char* title);
void qrb_page_close_screen();
// The program's title, shown as the page's.
void qrb_page_set_title(const char* title);
// Draws 320 x 200 pixels of red, green, blue, alpha bytes on the canvas,
// the frame of that retrace; started is when the present began
// (emscripten_get_now), so the page can tell what presenting costs.
void qrb_page_present(const uint8_t* rgba, double started, uint32_t retrace);
// The page's clock in milliseconds: the time the page has been shown.
double qrb_page_now();
// Returns once the page's clock reaches until (milliseconds), or as soon
// as there is input when wakeOnInput is set; the program sleeps meanwhile.
void qrb_page_sleep(double until, int wakeOnInput);
// The next input into fields (kPageInputFields of them); its kind.
int32_t qrb_page_next_input(int32_t* fields);
// Writes 320 x 200 RGBA bytes to a file as a PNG the browser encodes; true
// when the file is written.
int qrb_page_write_png(const char* path, const uint8_t* rgba);
// Whether a recording the person started is on, for the page to show.
void qrb_page_show_recording(int on);
// Hands the finished recording in the file to the page, which downloads it
// and removes the file; true when it did.
int qrb_page_hand_over_recording(const char* path);
}
