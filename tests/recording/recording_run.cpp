/*
 * Runs a program in a forked child with a controlled environment, waits for it, and decodes the
 * files it leaves into pixels and timelines. ReadBytes underlies both the captured standard error
 * and the dumps, and it gives an empty vector for a file it cannot open. The pixel readers pass
 * such failures on as an empty result, so tests check the size before comparing.
 */
#include "recording_run.h"
#include "tests/support/program_paths.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace recording_test {

namespace {

constexpr uint32_t kPixels = 64000;

// Runs in the child only and never returns: exit code 126 means the directory could not be
// entered, 127 that the program could not be started.
[[noreturn]] void StartChild(const Run& run, int errors) {
  const int nothing = ::open("/dev/null", O_WRONLY);
  ::dup2(nothing, STDOUT_FILENO);
  ::dup2(errors, STDERR_FILENO);
  if (::chdir(run.directory.c_str()) != 0) ::_exit(126);
  // Settings inherited from the shell that runs the tests would change the outcome, so they are
  // removed first; run.environment is applied last and can set them again or override the
  // defaults.
  for (const char* name : {"QRB_DUMP", "QRB_RECORD", "QRB_MAX_FRAMES", "QRB_MOUSE"}) {
    ::unsetenv(name);
  }
  ::setenv("QRB_DISPLAY", "headless", 1);
  // Test runs keep no pictures for recovery.
  ::setenv("QRB_RECOVERY", "off", 1);
  ::setenv("QRB_INPUT", "input.txt", 1);
  for (const auto& [name, value] : run.environment) ::setenv(name.c_str(), value.c_str(), 1);
  std::vector<std::string> words{run.program.string()};
  words.insert(words.end(), run.arguments.begin(), run.arguments.end());
  // These pointers lead into the strings of words, which must not grow from here on.
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  ::execv(argv[0], argv.data());
  ::_exit(127);
}

uint8_t Shown(uint8_t level) { return static_cast<uint8_t>((level * 255 + 31) / 63); }

}  // namespace

Ended RunHeadless(const Run& run) {
  std::ofstream(run.directory / "input.txt") << run.script;
  const std::filesystem::path errorsPath = run.directory / "errors.txt";
  const int errors = ::open(errorsPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  const pid_t child = ::fork();
  if (child == 0) StartChild(run, errors);
  ::close(errors);
  int status = 0;
  ::waitpid(child, &status, 0);
  Ended ended;
  // A program killed by a signal gets 128 plus its number, so signal 9 reads as 137 and cannot
  // pass for a clean exit.
  ended.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  const std::vector<uint8_t> text = ReadBytes(errorsPath);
  ended.errors.assign(text.begin(), text.end());
  return ended;
}

void MakeSample(const std::filesystem::path& directory) {
  const std::string command =
      std::string("'") + QRB_TOOL_PATH + "' sample '" + directory.string() + "' >/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

Pixels DumpAsSeen(const std::filesystem::path& path) {
  const std::vector<uint8_t> dump = ReadBytes(path);
  // 768 is 256 entries of 3 bytes. With the exact size checked, even index 255 stays inside the
  // dump, at offsets 64765 to 64767.
  if (dump.size() != kPixels + 768) return {};
  Pixels pixels(kPixels);
  for (uint32_t i = 0; i < kPixels; ++i) {
    const uint8_t* entry = &dump[kPixels + 3 * dump[i]];
    pixels[i] = 0xFF000000u | uint32_t{Shown(entry[0])} << 16 | uint32_t{Shown(entry[1])} << 8 |
                Shown(entry[2]);
  }
  return pixels;
}

Pixels ShotPixels(const std::filesystem::path& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
  if (image.width != 320 || image.height != 200 || image.format != PNG_FORMAT_RGB) {
    // Only a successful begin leaves something to release here; png_image_finish_read frees the
    // image itself.
    png_image_free(&image);
    return {};
  }
  std::vector<uint8_t> rgb(kPixels * 3);
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return {};
  Pixels pixels(kPixels);
  for (uint32_t i = 0; i < kPixels; ++i) {
    pixels[i] =
        0xFF000000u | uint32_t{rgb[3 * i]} << 16 | uint32_t{rgb[3 * i + 1]} << 8 | rgb[3 * i + 2];
  }
  return pixels;
}

// With starts 0, 5 and 9, hundredth 8 gives the second frame and 9 the third. There must be at
// least one frame, so check problem first.
const gif_frames::Frame& Timeline::At(uint64_t hundredth) const {
  size_t n = 0;
  while (n + 1 < starts.size() && starts[n + 1] <= hundredth) ++n;
  return frames[n];
}

Timeline ReadTimeline(const std::filesystem::path& path) {
  Timeline timeline;
  const gif_frames::GifMovie movie(path);
  timeline.problem = movie.Problem();
  if (!timeline.problem.empty()) return timeline;
  if (movie.FrameCount() == 0) timeline.problem = "no frames";
  movie.Compose([&](const gif_frames::Frame& frame) {
    timeline.starts.push_back(timeline.length);
    timeline.frames.push_back(frame);
    timeline.length += frame.delay;
  });
  return timeline;
}

// Adding 35, half of 70, rounds to nearest: retrace 2 is 235 / 70 = 3, and retrace 70 is exactly
// 100.
uint64_t HundredthOfRetrace(uint64_t n) { return (n * 100 + 35) / 70; }

std::vector<uint8_t> ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace recording_test
