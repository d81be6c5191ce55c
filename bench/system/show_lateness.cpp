// How many retraces a program in a window comes late over a whole run,
// with other work on the machine's other cores: the same run is recorded
// headless (the virtual clock, never late) and in the window, both with
// QRB_RECORD, and the retrace each recorded frame starts at is compared.
// A frame that starts later in the window than headless, by more than the
// frame before it, came that many retraces late; the clock never gives
// them back. QRB_INPUT (the caller's) drives both runs.
//
//   show_lateness LOADERS WORK_DIR -- PROGRAM [ARGUMENTS...]
//   QRB_INPUT=show.txt xvfb-run -a -s "-screen 0 1280x1024x24" build/bin/show_lateness 3 /tmp/lateness -- build/bin/Kaboomer DIR
//
// LOADERS threads spin for as long as the window's run lasts. A window's
// run still going a quarter longer than the show headless is stopped. The last line
// holds: frames headless, frames in the window, retraces late, frames that
// came late, and the window's run in seconds.
#include <gif_lib.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bench/system/child_process.h"

namespace {

using Clock = std::chrono::steady_clock;

int Usage() {
  std::fprintf(stderr, "usage: show_lateness LOADERS WORK_DIR -- PROGRAM [ARGUMENTS...]\n");
  return 2;
}

// The delay of every frame of a GIF, in hundredths of a second; the image
// data is skipped, not decoded.
bool ReadDelays(const std::string& path, std::vector<int>& delays) {
  int error = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
  if (gif == nullptr) return false;
  int pending = 0;
  bool fine = true;
  GifRecordType type = UNDEFINED_RECORD_TYPE;
  while (fine && DGifGetRecordType(gif, &type) == GIF_OK && type != TERMINATE_RECORD_TYPE) {
    if (type == IMAGE_DESC_RECORD_TYPE) {
      int size = 0;
      GifByteType* code = nullptr;
      fine = DGifGetImageDesc(gif) == GIF_OK && DGifGetCode(gif, &size, &code) == GIF_OK;
      while (fine && code != nullptr) fine = DGifGetCodeNext(gif, &code) == GIF_OK;
      delays.push_back(pending);
      pending = 0;
    } else if (type == EXTENSION_RECORD_TYPE) {
      int function = 0;
      GifByteType* block = nullptr;
      fine = DGifGetExtension(gif, &function, &block) == GIF_OK;
      if (fine && function == GRAPHICS_EXT_FUNC_CODE && block != nullptr && block[0] >= 4) {
        pending = block[2] | block[3] << 8;
      }
      while (fine && block != nullptr) fine = DGifGetExtensionNext(gif, &block) == GIF_OK;
    }
  }
  DGifCloseFile(gif, &error);
  return fine && type == TERMINATE_RECORD_TYPE;
}

// The retrace each frame starts at: a recording's frames start within half
// a hundredth of a second of their retrace.
std::vector<int64_t> StartRetraces(const std::vector<int>& delays) {
  std::vector<int64_t> starts;
  int64_t hundredths = 0;
  for (const int delay : delays) {
    starts.push_back(std::llround(static_cast<double>(hundredths) * 70 / 100));
    hundredths += delay;
  }
  return starts;
}

// Runs the program to its end, or stops it (SIGTERM, which ends its
// recording whole) once the time limit has passed: a window's run that came
// so late that the script's last key fell inside the show would wait for
// another key for ever.
int Run(std::vector<char*> command, const char* display, const std::string& recording,
        std::chrono::seconds limit) {
  ::setenv("QRB_DISPLAY", display, 1);
  ::setenv("QRB_RECORD", recording.c_str(), 1);
  ::setenv("QRB_RECOVERY", "off", 1);
  const auto child = bench::StartChild(command);
  const Clock::time_point end = Clock::now() + limit;
  std::optional<int> code;
  while (!(code = child->WaitForExit(std::chrono::milliseconds(200)))) {
    if (Clock::now() >= end) {
      std::fprintf(stderr, "show_lateness: the %s run was stopped at its time limit\n", display);
      ::kill(child->Pid(), SIGTERM);
      child->Wait();
      return 0;
    }
  }
  return *code;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5 || std::strcmp(argv[3], "--") != 0) return Usage();
  const int loaders = std::atoi(argv[1]);
  const std::string work = argv[2];
  std::vector<char*> command(argv + 4, argv + argc);
  command.push_back(nullptr);

  const std::string headless = work + "/lateness-headless.gif";
  const std::string window = work + "/lateness-window.gif";
  if (Run(command, "headless", headless, std::chrono::seconds(600)) != 0) {
    std::fprintf(stderr, "show_lateness: the headless run failed\n");
    return 1;
  }
  std::vector<int> headlessDelays;
  if (!ReadDelays(headless, headlessDelays)) {
    std::fprintf(stderr, "show_lateness: cannot read the headless recording\n");
    return 1;
  }
  int64_t hundredths = 0;
  for (const int delay : headlessDelays) hundredths += delay;
  const auto limit = std::chrono::seconds(hundredths / 100 * 5 / 4 + 30);
  std::atomic<bool> loading{true};
  std::vector<std::thread> load;
  for (int i = 0; i < loaders; ++i) {
    load.emplace_back([&loading] {
      volatile uint64_t spin = 0;
      while (loading.load(std::memory_order_relaxed)) spin = spin + 1;
    });
  }
  const Clock::time_point start = Clock::now();
  const int windowed = Run(command, "window", window, limit);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  loading = false;
  for (std::thread& thread : load) thread.join();
  if (windowed != 0) {
    std::fprintf(stderr, "show_lateness: the window's run failed (exit code %d)\n", windowed);
    return 1;
  }

  std::vector<int> windowDelays;
  if (!ReadDelays(window, windowDelays)) {
    std::fprintf(stderr, "show_lateness: cannot read the window's recording\n");
    return 1;
  }
  const std::vector<int64_t> expected = StartRetraces(headlessDelays);
  const std::vector<int64_t> shown = StartRetraces(windowDelays);
  const size_t frames = std::min(expected.size(), shown.size());
  int64_t late = 0;
  int64_t lateFrames = 0;
  int64_t behind = 0;
  for (size_t i = 0; i < frames; ++i) {
    const int64_t now = shown[i] - expected[i];
    if (now > behind) {
      late += now - behind;
      ++lateFrames;
    }
    behind = now;
  }
  std::printf("frames headless, in the window; retraces late; frames late; seconds\n");
  std::printf("%zu %zu %lld %lld %.1f\n", expected.size(), shown.size(),
              static_cast<long long>(late), static_cast<long long>(lateFrames), seconds);
  return 0;
}
