/*
 * Gives the window tests two sides to compare: known records and headless runs for what should
 * appear, and a real window worked through xdotool for what does. WindowUser maps frame pixels
 * through its geometry, sends clicks and keys, and learns of new shots from the lines the program
 * adds to its error file. So the errors path must be the file the program was launched with, and
 * the directory its working directory, since shot names are joined to it. The comparisons return a
 * gtest result that describes the mismatch, leaving it to the test to assert.
 */
#include "tests/e2e/e2e_support.h"

#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

#include "resource/image_pixels.h"
#include "resource/planar_codec.h"
#include "resource/recovery/kept_pictures.h"
#include "tests/e2e/wait_until.h"
#include "tests/e2e/window_point.h"
#include "tests/support/headless_run.h"
#include "tests/support/png_reader.h"

namespace e2e {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

namespace {

constexpr uint32_t kFrameWidth = 320;
constexpr uint32_t kFrameHeight = 200;
constexpr uint32_t kFramePixels = kFrameWidth * kFrameHeight;
// Must match the start of the program's own line exactly, or TakeShot waits its full time and
// returns an empty shot.
constexpr std::string_view kShotWritten = "F12: wrote ";

std::string WindowCoordinate(int32_t value) { return std::to_string(value); }

// The names of the shots the program has said it wrote, in order.
std::vector<std::string> ShotsReported(const fs::path& errors) {
  std::vector<std::string> names;
  std::istringstream lines(ReadText(errors));
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind(kShotWritten, 0) == 0) names.push_back(line.substr(kShotWritten.size()));
  }
  return names;
}

}  // namespace

resource::ImageRecord StripedRecord(uint16_t n) {
  resource::ImagePixels pixels;
  for (uint16_t y = 0; y < resource::kPictureHeight; ++y) {
    for (uint16_t x = 0; x < resource::kPictureWidth; ++x) {
      // Stripes step every 8 columns and every 4 rows. For n = 7 the pixel (50, 60) gets (6 + 15 +
      // 7) % 16 = 12, which differs from kDotColour, so a painted dot can be told from the
      // stripes.
      pixels.bytes[y * resource::kPictureWidth + x] =
          static_cast<uint8_t>((x / 8 + y / 4 + n) % 16);
    }
  }
  resource::ImageRecord record;
  record.setPictureType(resource::kNormalPicture);
  resource::EncodePlanar(pixels, record.planes(), 0);
  // The levels differ by entry as well as by n: for n = 7, entry 1 has red 20, green 22 and blue
  // 55.
  for (uint8_t entry = 0; entry < resource::kCustomColourCount; ++entry) {
    record.setCustomColourLevel(entry, resource::ColourWord::Red,
                                static_cast<uint8_t>((n + entry * 13) % 64));
    record.setCustomColourLevel(entry, resource::ColourWord::Green,
                                static_cast<uint8_t>((n * 3 + entry) % 64));
    record.setCustomColourLevel(entry, resource::ColourWord::Blue,
                                static_cast<uint8_t>((63 - n - entry) % 64));
  }
  return record;
}

uint8_t PictureColour(const std::vector<uint8_t>& file, uint16_t n, uint16_t x, uint16_t y) {
  resource::ImageRecord record;
  const size_t start = size_t{n} * resource::kImageRecordSize;
  // The whole record must be there: record 1 needs at least 11,074 bytes. A short file gives 255,
  // which is no colour from 0 to 15.
  if (file.size() < start + resource::kImageRecordSize) return UINT8_MAX;
  std::copy_n(file.begin() + static_cast<std::ptrdiff_t>(start), resource::kImageRecordSize,
              record.bytes.begin());
  resource::ImagePixels pixels;
  resource::DecodePlanar(record.planes(), pixels, 0);
  return pixels.bytes[y * resource::kPictureWidth + x];
}

::testing::AssertionResult KeptTheDot(const fs::path& folder, const std::string& cause) {
  std::vector<resource::KeptPicture> pictures;
  if (const auto problem = resource::ReadKeptPictures(folder.string(), pictures)) {
    return ::testing::AssertionFailure() << "the kept pictures cannot be read: " << *problem;
  }
  if (pictures.size() != 1) {
    return ::testing::AssertionFailure() << pictures.size() << " pictures kept";
  }
  const resource::KeptPicture& kept = pictures[0];
  // A single record has the same layout as a file holding just that record, so PictureColour can
  // read it as record 0.
  const std::vector<uint8_t> record(kept.record.bytes.begin(), kept.record.bytes.end());
  const uint8_t colour = PictureColour(record, 0, kDotU, kDotV);
  // The picture number is optional; an unknown one compares unequal to 0 and so fails too.
  if (kept.picture != 0 || kept.cause != cause || colour != kDotColour) {
    return ::testing::AssertionFailure()
           << "kept picture " << (kept.picture ? std::to_string(*kept.picture) : "unknown")
           << " for " << kept.cause << " with colour " << int{colour} << " at the dot";
  }
  return ::testing::AssertionSuccess();
}

std::string ShotName(int n) {
  char name[32];
  // Four digits are the least, not the most: 10000 gives a longer name, and the buffer has room
  // for the longest int.
  std::snprintf(name, sizeof name, "qrb-shot-%04d.png", n);
  return name;
}

Shot ReadShot(const fs::path& path) {
  Shot pixels = test_support::ShotPixels(path);
  // Clears the top byte so that shots compare by red, green and blue alone.
  for (uint32_t& pixel : pixels) pixel &= 0xFFFFFFu;
  return pixels;
}

::testing::AssertionResult SameShot(const Shot& expected, const Shot& actual) {
  // Sizes are checked first because a shot that could not be read is empty, and two empty shots
  // must not count as equal.
  if (expected.size() != kFramePixels)
    return ::testing::AssertionFailure() << "no reference picture";
  if (actual.size() != kFramePixels) return ::testing::AssertionFailure() << "no 320 x 200 shot";
  for (uint32_t i = 0; i < kFramePixels; ++i) {
    if (actual[i] != expected[i]) {
      return ::testing::AssertionFailure()
             << "first difference at (" << i % kFrameWidth << ", " << i / kFrameWidth
             << "): " << std::hex << "0x" << actual[i] << " instead of 0x" << expected[i];
    }
  }
  return ::testing::AssertionSuccess();
}

int RunHeadless(const fs::path& program, const fs::path& directory, const std::string& script) {
  const fs::path scriptPath = directory / "script.txt";
  // The unnamed stream closes at the end of this statement, so the script is complete on disk
  // before the program starts.
  std::ofstream(scriptPath) << script;
  const test_support::HeadlessResult ended = test_support::RunHeadless({.program = program.string(),
                                                                        .scriptFile = scriptPath,
                                                                        .directory = directory,
                                                                        .maxFrames = 20000,
                                                                        .timeoutSeconds = 30,
                                                                        .dump = false});
  std::ofstream(directory / "errors.txt") << ended.errors;
  return ended.exitCode;
}

Launch WindowLaunch(const fs::path& program, const VirtualDisplay& display,
                    const fs::path& directory, const fs::path& errors) {
  Launch launch;
  launch.arguments = {program.string()};
  // Variables given no value are removed, so settings in the tester's own shell cannot change the
  // run. Recovery is off here, so a test of kept pictures must set its own folder.
  launch.environment = {{"DISPLAY", display.Name()},
                        {"WAYLAND_DISPLAY", std::nullopt},
                        {"SDL_VIDEODRIVER", "x11"},
                        {"QRB_DISPLAY", "window"},
                        {"QRB_SCALE", "2"},
                        {"QRB_INPUT", std::nullopt},
                        {"QRB_DUMP", std::nullopt},
                        {"QRB_MOUSE", std::nullopt},
                        {"QRB_MAX_FRAMES", std::nullopt},
                        {"QRB_RECOVERY", "off"}};
  launch.directory = directory;
  launch.errors = errors;
  return launch;
}

// Holds a reference to the display, which must outlive this object, but its own copy of the
// geometry. After the window is resized a new WindowUser is needed, or clicks land by the old
// size.
WindowUser::WindowUser(VirtualDisplay& display, std::string window, WindowGeometry geometry,
                       fs::path directory, fs::path errors)
    : display_(display),
      window_(std::move(window)),
      geometry_(geometry),
      directory_(std::move(directory)),
      errors_(std::move(errors)) {}

bool WindowUser::MoveTo(uint16_t column, uint16_t row) {
  const WindowPoint point = WindowPointOf(geometry_.width, geometry_.height, column, row);
  // With --sync xdotool returns only after the pointer has moved, so a click that follows lands at
  // the new place.
  return display_
      .Xdotool({"mousemove", "--window", window_, "--sync", WindowCoordinate(point.x),
                WindowCoordinate(point.y)})
      .has_value();
}

// The button stays down for a few retraces, as a person's click does.
bool WindowUser::ClickAt(uint16_t column, uint16_t row) {
  return MoveTo(column, row) &&
         display_.Xdotool({"mousedown", "1", "sleep", "0.06", "mouseup", "1"}).has_value();
}

bool WindowUser::Press(const std::string& key) {
  // No window is named, so the key goes to whichever window has the focus; the program's window
  // must have it.
  return display_.Xdotool({"key", key}).has_value();
}

Shot WindowUser::TakeShot() {
  // Counted before the key is pressed, so that an earlier shot is not taken for the new one.
  const size_t before = ShotsReported(errors_).size();
  if (!Press("F12")) return {};
  std::vector<std::string> names;
  const bool written = WaitUntil(
      [&] {
        names = ShotsReported(errors_);
        return names.size() > before;
      },
      milliseconds(5000));
  if (!written) return {};
  // Counts only shots reported in time; tests use the total to work out which lines the error file
  // should hold.
  ++shots_;
  return ReadShot(directory_ / names.back());
}

::testing::AssertionResult WindowUser::ShotUntilShown(const Shot& expected, milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (true) {
    const Shot shot = TakeShot();
    ::testing::AssertionResult same = SameShot(expected, shot);
    // The deadline is looked at after the comparison, so even a zero timeout takes one shot. A
    // TakeShot that is still waiting can run past the deadline by up to its own five seconds.
    if (same || std::chrono::steady_clock::now() >= deadline) {
      return same << " (" << shots_ << " shots taken)";
    }
    std::this_thread::sleep_for(milliseconds(100));
  }
}

::testing::AssertionResult FrameShows(VirtualDisplay& display, const WindowGeometry& area,
                                      const Shot& frame, const std::vector<FramePoint>& points,
                                      std::chrono::milliseconds patience) {
  // Points are tried in turn, each with the full patience, and the first that fails ends the
  // check.
  for (const FramePoint& point : points) {
    // Aims at the middle of the scaled pixel, away from its edges: in an area 1280 wide, column
    // 318 is at 637 * 1280 / 640 = 1274 from the left.
    const int32_t x = area.x + (point.column * 2 + 1) * area.width / 640;
    const int32_t y = area.y + (point.row * 2 + 1) * area.height / 400;
    // The frame must be a full 320 x 200 shot, so callers check that a shot was read before
    // passing it.
    const uint32_t expected = frame[point.row * 320u + point.column];
    std::optional<uint32_t> shown;
    const bool same = WaitUntil(
        [&] {
          shown = display.ScreenPixel(x, y);
          // A pixel that could not be read is empty and never equals the expected one, so the wait
          // goes on; the failure text shows it as ffffffff.
          return shown == expected;
        },
        patience);
    if (!same) {
      return ::testing::AssertionFailure()
             << "frame pixel (" << point.column << ", " << point.row << ") at screen (" << x
             << ", " << y << ") shows " << std::hex << shown.value_or(0xFFFFFFFFu) << ", not "
             << expected;
    }
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult FrameFills(VirtualDisplay& display, const WindowGeometry& area,
                                      const Shot& frame) {
  return FrameShows(display, area, frame, {{1, 1}, {318, 1}, {1, 198}, {318, 198}, {100, 150}},
                    std::chrono::seconds(3));
}

}  // namespace e2e
