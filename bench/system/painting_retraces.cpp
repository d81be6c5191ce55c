// The editor's retrace while painting, in a window, with the standing keep
// off and on, side by side: every retrace a picture pixel is painted and
// the main loop's turn after a code is taken (the look at the picture, the
// standing keep, the title), then the retrace is waited for. With the keep
// on, a standing keep is started every 35 retraces (twice a second, twenty
// times as often as painting makes it), into a folder that already holds
// 150 kept pictures, the most it holds. A retrace is late when the wait
// ends a retrace later than the one after the wait before. Printed per run,
// then the medians: late retraces off and on, the turn's median time off
// and on, its longest time off and on, and the median time of a turn that
// started a keep (microseconds).
//
//   painting_retraces RUNS RETRACES
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/bin/painting_retraces 3 700

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/system/child_process.h"
#include "editor/picture_io.h"
#include "editor/recovery.h"
#include "editor/unsaved_changes.h"
#include "editor/window_title.h"
#include "graphics/frame.h"
#include "platform/core/background_work.h"
#include "platform/core/machine_clock.h"
#include "platform/machine/machine.h"
#include "resource/recovery/kept_pictures.h"
#include "tests/support/scratch_directory.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kSettleRetraces = 70;
constexpr int kKeepEvery = 35;

struct Pass {
  int late = 0;
  int keeps = 0;
  std::vector<double> turnMicroseconds;
  std::vector<double> keepTurnMicroseconds;  // the turns that started a keep
};

void PaintPixel(int step) {
  const int u = 1 + step % 110;
  const int v = 1 + (step / 110) % 91;
  uint8_t* const corner = graphics::ScreenFrame() + 320 * (editor::kCanvasY + 2 * v) +
                          editor::kCanvasX + 2 * u;
  const auto colour = static_cast<uint8_t>(17 + step % 15);
  corner[0] = corner[1] = corner[320] = corner[321] = colour;
}

Pass Paint(int retraces, bool keep) {
  std::fill_n(graphics::ScreenFrame(), 320 * 200, uint8_t{16});
  editor::NoteRecordInFile();
  Pass pass;
  uint32_t before = platform::detail::ClockRetraces();
  for (int step = 0; step < retraces; ++step) {
    const Clock::time_point start = Clock::now();
    PaintPixel(step);
    const std::optional<resource::ImageRecord> record = editor::UnsavedRecord();
    editor::WatchUnsavedRecord(record);
    editor::TendStandingKeep();
    const bool keepNow = keep && step % kKeepEvery == 0;
    if (keepNow) {
      editor::KeepStandingNow();
      ++pass.keeps;
    }
    editor::ShowStateInTitle(record.has_value());
    const double turn = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    pass.turnMicroseconds.push_back(turn);
    if (keepNow) pass.keepTurnMicroseconds.push_back(turn);
    graphics::WaitRetrace();
    const uint32_t after = platform::detail::ClockRetraces();
    if (after > before + 1) ++pass.late;
    before = after;
  }
  platform::FinishBackgroundWork();
  return pass;
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::atoi(argv[1]) : 3;
  const int retraces = argc > 2 ? std::atoi(argv[2]) : 700;
  if (runs <= 0 || retraces <= 0) {
    std::fprintf(stderr, "usage: painting_retraces [RUNS [RETRACES]]\n");
    return 2;
  }
  const test_support::ScratchDirectory scratch;
  const std::string folder = scratch.Path("recovery").string();
  resource::KeptPicture other;
  other.time = resource::KeepingTime();
  other.source = "/home/someone/Resource.qrb";
  other.cause = "load";
  for (uint16_t n = 0; n < 150; ++n) {
    other.picture = n;
    other.record.bytes[0] = static_cast<uint8_t>(n);
    if (resource::KeepPicture(folder, other)) return 1;
  }

  platform::MachineSettings settings;
  settings.display = platform::DisplayKind::Window;
  platform::StartMachine(settings, {}, "EditQRB");
  graphics::SetGraphicsMode();
  for (int i = 0; i < kSettleRetraces; ++i) graphics::WaitRetrace();

  std::vector<double> late[2], median[2], longest[2];
  std::vector<double> keepTurns;
  for (int run = 1; run <= runs; ++run) {
    for (const bool keep : {false, true}) {
      resource::RecoveryPlace place;
      place.off = !keep;
      place.folder = keep ? folder : "";
      editor::StartKeeping(place);
      Pass pass = Paint(retraces, keep);
      editor::ResetRecovery();
      std::vector<double>& turns = pass.turnMicroseconds;
      const double turnMedian = bench::Median(turns);
      const double turnLongest = *std::max_element(turns.begin(), turns.end());
      std::printf("run %d, keep %s: %d of %d retraces late, %d keeps, turn median %.1f us, "
                  "longest %.1f us\n",
                  run, keep ? "on" : "off", pass.late, retraces, pass.keeps, turnMedian,
                  turnLongest);
      if (keep) keepTurns.push_back(bench::Median(pass.keepTurnMicroseconds));
      late[keep].push_back(pass.late);
      median[keep].push_back(turnMedian);
      longest[keep].push_back(turnLongest);
    }
  }
  graphics::SetTextMode();
  std::printf("median %.0f %.0f %.1f %.1f %.1f %.1f %.1f\n", bench::Median(late[0]),
              bench::Median(late[1]), bench::Median(median[0]), bench::Median(median[1]),
              bench::Median(longest[0]), bench::Median(longest[1]), bench::Median(keepTurns));
  return 0;
}
