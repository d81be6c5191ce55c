// Bad command lines and bad resource files, run end to end through both
// built programs: each case names what it sets up, what it passes and the
// outcome it must give. docs/robustness.md holds the same table in words.
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "resource/image_pixels.h"
#include "resource/image_record.h"
#include "resource/planar_codec.h"
#include "tests/robustness/program_run.h"
#include "tests/robustness/random_script.h"
#include "tests/robustness/record_fixtures.h"
#include "tests/support/program_paths.h"

namespace {

namespace fs = std::filesystem;
using resource::kImageRecordSize;

constexpr const char* kEditorUsage = "Usage:\n\r\nEditQRB <Path_to_Resource.QRB>\r\n";
constexpr const char* kViewerUsage =
    "Usage:\n\r\nShowQRB <\\Path_To_Resource.QRB> <Image Number>\r\n";
constexpr const char* kUnableToFind = "Unable to find Resource.QRB!\n";

using robustness::Program;

enum class Outcome : uint8_t {
  Usage,         // the usage text on the console, exit code 0, no graphics mode
  CannotFind,    // editor: the box "Can't find Resource.QRB!", exit code 0 once dismissed
  EditorShows,   // editor: after `steps` presses of "+", the canvas holds the record
                 // buffer as those loads leave it; exit code 0 on Q
  UnableToFind,  // viewer: "Unable to find Resource.QRB!" on the console, exit code 0
  ViewerOne,     // viewer: picture `picture` alone, as its plain number shows it;
                 // exit code 0 on the key that follows
  ViewerAll,     // viewer: every picture from 0 in turn, as with no number at all
  ViewerToEnd,   // viewer: every picture the file holds in full, then it waits for a
                 // key with the last one on the screen; exit code 0 on the key
};

// The records most cases use: the first 60 sample pictures, so the viewer's
// sprite (record 50) is there and its all-pictures sequence is short.
constexpr size_t kFixtureRecords = 60;

std::vector<uint8_t> Records(size_t count, size_t extraBytes = 0) {
  std::vector<uint8_t> file = robustness::NoisySampleFile();
  file.resize(count * kImageRecordSize + extraBytes);
  return file;
}

// What a case puts into the working directory before the run.
enum class Form : uint8_t {
  Nothing,
  File,          // a file holding `bytes`
  ReadOnlyFile,  // the same, readable by everyone and writable by no one
  Directory,     // a directory where the file should be
  Fifo,          // a FIFO no one writes to, whose plain open would wait for ever
  Device,        // a name for /dev/zero, which reads as zeros without end
  Socket,        // a Unix domain socket
};

struct Placed {
  Form form = Form::Nothing;
  std::string path;
  std::vector<uint8_t> bytes;
};

void Place(const Placed& placed, const fs::path& root) {
  if (placed.form == Form::Nothing) return;
  const fs::path path = root / placed.path;
  fs::create_directories(path.parent_path());
  if (placed.form == Form::Directory) {
    fs::create_directories(path);
    return;
  }
  if (placed.form == Form::Fifo) {
    ASSERT_EQ(mkfifo(path.c_str(), 0666), 0);
    return;
  }
  if (placed.form == Form::Device) {
    fs::create_symlink("/dev/zero", path);
    return;
  }
  if (placed.form == Form::Socket) {
    const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(path.native().size(), sizeof address.sun_path);
    path.native().copy(address.sun_path, sizeof address.sun_path - 1);
    EXPECT_EQ(bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    close(listener);
    return;
  }
  robustness::WriteBytes(path, placed.bytes);
  if (placed.form == Form::ReadOnlyFile) {
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  }
}

struct BadInputCase {
  const char* name;
  Program program;
  std::vector<std::string> arguments;
  Placed placed;
  Outcome outcome;
  uint16_t steps = 0;    // EditorShows
  uint16_t picture = 0;  // ViewerOne
  bool unprivileged = false;
  // The one line on standard error ends so: why the file cannot be used,
  // or that it is plainly not a resource file; none when empty.
  std::string said{};
};

void PrintTo(const BadInputCase& c, std::ostream* out) { *out << c.name; }

const std::string kLongArgument(10000, 'a');
const std::vector<uint8_t> kPngStart = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
const char* const kNoFolder = "its folder is missing";
const char* const kAFolder = "it is a folder, not a file";
const char* const kNotRegular = "it is not a regular file";
const std::string kNotUtf8 = "\xff\xfe\x80pics";

std::vector<BadInputCase> Cases() {
  const auto file = [](const std::string& path, std::vector<uint8_t> bytes) {
    return Placed{Form::File, path, std::move(bytes)};
  };
  const std::vector<uint8_t> fixture = Records(kFixtureRecords);
  const Placed pics = file("pics/Resource.qrb", fixture);
  const Placed nothing{};
  const Placed directoryAsFile{Form::Directory, "pics/Resource.qrb", {}};
  const Placed readOnly{Form::ReadOnlyFile, "pics/Resource.qrb", fixture};
  const Placed fifo{Form::Fifo, "pics/Resource.qrb", {}};
  const Placed device{Form::Device, "pics/Resource.qrb", {}};
  const Placed socket{Form::Socket, "pics/Resource.qrb", {}};
  const auto E = Program::Editor;
  const auto V = Program::Viewer;
  return {
      // The editor keeps 90 characters of its argument and, at 90, adds no
      // separator; the viewer keeps 255, and with the name added is still
      // cut to 255, so it looks for a file named by the argument alone.
      {"EditorLongDirectory", E, {kLongArgument}, file(std::string(90, 'a') + "Resource.qrb", fixture),
       Outcome::EditorShows},
      {"ViewerLongDirectory", V, {kLongArgument, "4"}, file(std::string(255, 'a'), fixture),
       Outcome::ViewerOne, 0, 4},
      {"EditorNotUtf8", E, {kNotUtf8}, file(kNotUtf8 + "/Resource.qrb", fixture), Outcome::EditorShows},
      {"ViewerNotUtf8", V, {kNotUtf8, "3"}, file(kNotUtf8 + "/Resource.qrb", fixture), Outcome::ViewerOne,
       0, 3},
      {"EditorQuestionMark", E, {"?"}, pics, Outcome::CannotFind, 0, 0, false, kNoFolder},
      {"ViewerQuestionMark", V, {"?"}, pics, Outcome::UnableToFind, 0, 0, false, kNoFolder},
      {"EditorSlashQuestionMark", E, {"/?"}, pics, Outcome::Usage},
      {"EditorDashQuestionMark", E, {"-?"}, pics, Outcome::Usage},
      {"ViewerSlashQuestionMark", V, {"/?"}, pics, Outcome::Usage},
      {"ViewerDashQuestionMark", V, {"-?", "7"}, pics, Outcome::Usage},
      {"EditorMissingDirectory", E, {"no/such/place"}, nothing, Outcome::CannotFind, 0, 0, false, kNoFolder},
      {"ViewerMissingDirectory", V, {"no\\such\\place"}, nothing, Outcome::UnableToFind, 0, 0, false,
       kNoFolder},
      {"EditorFileIsADirectory", E, {"pics"}, directoryAsFile, Outcome::CannotFind, 0, 0, false,
       kAFolder},
      {"ViewerFileIsADirectory", V, {"pics"}, directoryAsFile, Outcome::UnableToFind, 0, 0, false,
       kAFolder},
      {"EditorFileIsAFifo", E, {"pics"}, fifo, Outcome::CannotFind, 0, 0, false, kNotRegular},
      {"ViewerFileIsAFifo", V, {"pics"}, fifo, Outcome::UnableToFind, 0, 0, false, kNotRegular},
      {"EditorFileIsADevice", E, {"pics"}, device, Outcome::CannotFind, 0, 0, false, kNotRegular},
      {"ViewerFileIsADevice", V, {"pics"}, device, Outcome::UnableToFind, 0, 0, false, kNotRegular},
      {"EditorFileIsASocket", E, {"pics"}, socket, Outcome::CannotFind, 0, 0, false, kNotRegular},
      {"ViewerFileIsASocket", V, {"pics"}, socket, Outcome::UnableToFind, 0, 0, false, kNotRegular},
      {"EditorEmptyFile", E, {"pics"}, file("pics/Resource.qrb", {}), Outcome::EditorShows},
      {"ViewerEmptyFile", V, {"pics"}, file("pics/Resource.qrb", {}), Outcome::ViewerToEnd},
      {"EditorOneByte", E, {"pics"}, file("pics/Resource.qrb", {105}), Outcome::EditorShows},
      {"ViewerOneByte", V, {"pics"}, file("pics/Resource.qrb", {105}), Outcome::ViewerToEnd},
      {"EditorPartialLastRecord", E, {"pics"}, file("pics/Resource.qrb", Records(60, 1000)),
       Outcome::EditorShows, 60},
      {"ViewerPartialLastRecord", V, {"pics"}, file("pics/Resource.qrb", Records(60, 1000)),
       Outcome::ViewerToEnd},
      {"Editor151RecordsAnd100Bytes", E, {"pics"}, file("pics/Resource.qrb", Records(151, 100)),
       Outcome::EditorShows, 150},
      {"Viewer151RecordsAnd100Bytes", V, {"pics"}, file("pics/Resource.qrb", Records(151, 100)),
       Outcome::ViewerToEnd},
      {"EditorReadOnlyFile", E, {"pics"}, readOnly, Outcome::CannotFind, 0, 0, true,
       "no permission to write it (it is read-only)"},
      {"ViewerReadOnlyFile", V, {"pics", "5"}, readOnly, Outcome::ViewerOne, 0, 5, true},
      // The file itself names its folder, in any case.
      {"EditorFileArgument", E, {"pics/RESOURCE.qrb"}, pics, Outcome::EditorShows},
      {"ViewerFileArgument", V, {"pics\\Resource.qrb", "7"}, pics, Outcome::ViewerOne, 0, 7},
      // A PNG is opened as before, after a warning.
      {"EditorPlainlyNotAResourceFile", E, {"pics"}, file("pics/Resource.qrb", kPngStart),
       Outcome::EditorShows, 0, 0, false,
       "is not a resource file: its size, 8 bytes, is not a whole number of 5537-byte records "
       "and its first type word, 20617, is neither 105 nor 112; it is opened all the same"},
      // The editor looks at its first argument only.
      {"EditorPictureNumberIgnored", E, {"pics", "7"}, pics, Outcome::EditorShows},
      {"ViewerNumberTooLarge", V, {"pics", "99999999999"}, pics, Outcome::ViewerToEnd},
      {"ViewerMinusZero", V, {"pics", "-0"}, pics, Outcome::ViewerOne, 0, 0},
      {"ViewerPlusSeven", V, {"pics", "+7"}, pics, Outcome::ViewerOne, 0, 7},
      {"ViewerBlankThenSeven", V, {"pics", " 7"}, pics, Outcome::ViewerOne, 0, 7},
      {"ViewerDollarAlone", V, {"pics", "$"}, pics, Outcome::ViewerToEnd},
      {"ViewerDollarG", V, {"pics", "$G"}, pics, Outcome::ViewerToEnd},
      {"ViewerHexWithZeroX", V, {"pics", "0x10"}, pics, Outcome::ViewerToEnd},
      {"ViewerSevenThenBlank", V, {"pics", "7 "}, pics, Outcome::ViewerToEnd},
      {"ViewerDollarHex", V, {"pics", "$2A"}, pics, Outcome::ViewerOne, 0, 42},
      // Decimal digits only: "a" is no digit, though it is a hexadecimal one.
      {"ViewerHexLetterWithoutDollar", V, {"pics", "1a"}, pics, Outcome::ViewerAll},
  };
}

// The record buffer after the editor's loads of pictures 0 to `last` in
// turn: each read replaces as much of the buffer's start as the file holds
// of that record, and nothing when it holds none.
resource::ImageRecord BufferAfterLoads(const std::vector<uint8_t>& file, uint16_t last) {
  resource::ImageRecord record;
  for (size_t n = 0; n <= last; ++n) {
    const size_t start = n * kImageRecordSize;
    if (start >= file.size()) continue;
    const size_t available = std::min<size_t>(kImageRecordSize, file.size() - start);
    std::copy_n(file.begin() + static_cast<long>(start), available, record.bytes.begin());
  }
  return record;
}

// Where the canvas differs from the picture, every picture pixel a 2 x 2
// block at (72 + 2u, 8 + 2v); empty when it does not.
std::string CanvasMismatch(const std::vector<uint8_t>& dump, const resource::ImageRecord& record) {
  resource::ImagePixels pixels;
  resource::DecodePlanar(record.planes(), pixels, 16);
  for (uint16_t v = 0; v < resource::kPictureHeight; ++v) {
    for (uint16_t u = 0; u < resource::kPictureWidth; ++u) {
      const uint8_t expected = pixels.bytes[v * resource::kPictureWidth + u];
      for (uint16_t corner = 0; corner < 4; ++corner) {
        const uint16_t x = static_cast<uint16_t>(72 + 2 * u + corner % 2);
        const uint16_t y = static_cast<uint16_t>(8 + 2 * v + corner / 2);
        if (dump[x + 320 * y] != expected) {
          return "picture pixel (" + std::to_string(u) + ", " + std::to_string(v) + ") shows " +
                 std::to_string(dump[x + 320 * y]) + ", not " + std::to_string(expected);
        }
      }
    }
  }
  return {};
}

// The message box's text, colour 12, on its rows 97 to 105.
bool ShowsTheBox(const std::vector<uint8_t>& dump) {
  uint32_t text = 0;
  for (uint32_t at = 320 * 97; at < 320 * 106; ++at) text += dump[at] == 12 ? 1 : 0;
  return text > 50;
}

class BadInputTest : public ::testing::TestWithParam<BadInputCase> {
 protected:
  robustness::HeadlessResult Run(const BadInputCase& c, const std::vector<std::string>& arguments,
                                const std::string& script) {
    robustness::HeadlessRun run;
    run.program = c.program == Program::Editor ? QRB_EDITQRB_PATH : QRB_KABOOMER_PATH;
    run.arguments = arguments;
    run.script = script;
    run.directory = directory_.Root();
    run.maxFrames = 200000;
    run.unprivileged = c.unprivileged;
    // A run that waits for ever fails instead of hanging the suite.
    run.timeoutSeconds = 300;
    return robustness::RunHeadless(run);
  }

  std::vector<uint8_t> Dump(const std::string& name) const {
    const std::vector<uint8_t> dump = robustness::ReadBytes(directory_.Path(name));
    EXPECT_EQ(dump.size(), 64768u) << name;
    return dump.size() == 64768u ? dump : std::vector<uint8_t>(64768, 0);
  }

  robustness::ScratchDirectory directory_;
};

TEST_P(BadInputTest, GivesItsOutcome) {
  const BadInputCase& c = GetParam();
  Place(c.placed, directory_.Root());
  robustness::HeadlessResult result;
  switch (c.outcome) {
    case Outcome::Usage:
      result = Run(c, c.arguments, "");
      EXPECT_EQ(result.output, c.program == Program::Editor ? kEditorUsage : kViewerUsage);
      EXPECT_EQ(result.exitCode, 0);
      EXPECT_FALSE(result.lastFrame.has_value()) << "the graphics mode was entered";
      break;
    case Outcome::CannotFind:
      result = Run(c, c.arguments, "wait 30\ndump box.dump\nkey Enter\n");
      EXPECT_EQ(result.exitCode, 0);
      EXPECT_EQ(result.output, "");
      EXPECT_TRUE(ShowsTheBox(Dump("box.dump")));
      break;
    case Outcome::EditorShows: {
      std::string script = "wait 30\n";
      for (uint16_t step = 0; step < c.steps; ++step) script += "key +\nwait 3\n";
      result = Run(c, c.arguments, script + "wait 10\ndump shown.dump\nkey Q\n");
      EXPECT_EQ(result.exitCode, 0);
      EXPECT_EQ(result.output, "");
      const std::vector<uint8_t> shown = Dump("shown.dump");
      EXPECT_FALSE(ShowsTheBox(shown));
      EXPECT_EQ(CanvasMismatch(shown, BufferAfterLoads(c.placed.bytes, c.steps)), "");
      break;
    }
    case Outcome::UnableToFind:
      result = Run(c, c.arguments, "wait 30\nkey Space\n");
      EXPECT_EQ(result.output, kUnableToFind);
      EXPECT_EQ(result.exitCode, 0);
      EXPECT_FALSE(result.lastFrame.has_value()) << "the graphics mode was entered";
      break;
    case Outcome::ViewerOne:
    case Outcome::ViewerAll: {
      // Long enough for one picture, far too short for 60: a show of them
      // all is still running when the key comes. A key during a title
      // screen only ends that screen, so a second key follows while the
      // picture after it shows.
      const std::string script = c.outcome == Outcome::ViewerOne
                                     ? "wait 6000\nkey Space\n"
                                     : "wait 6000\nkey Space\nwait 100\nkey Space\n";
      result = Run(c, c.arguments, script);
      EXPECT_EQ(result.exitCode, 0);
      EXPECT_EQ(result.output, "");
      // The same records, by the plain number or with none.
      Place({Form::File, "plain/Resource.qrb", c.placed.bytes}, directory_.Root());
      std::vector<std::string> plainArguments = {"plain"};
      if (c.outcome == Outcome::ViewerOne) plainArguments.push_back(std::to_string(c.picture));
      const robustness::HeadlessResult plain = Run(c, plainArguments, script);
      EXPECT_EQ(plain.exitCode, 0);
      ASSERT_TRUE(result.lastFrame.has_value());
      ASSERT_TRUE(plain.lastFrame.has_value());
      EXPECT_TRUE(*result.lastFrame == *plain.lastFrame)
          << "the last frame is not that of Kaboomer plain"
          << (c.outcome == Outcome::ViewerOne ? " " + std::to_string(c.picture) : "");
      break;
    }
    case Outcome::ViewerToEnd: {
      // 151 pictures take fewer than 100,000 retraces; after the show the
      // screen stands still until the key.
      result = Run(c, c.arguments,
                   "wait 100000\ndump ended.dump\nwait 1000\ndump later.dump\nkey Space\n");
      EXPECT_EQ(result.exitCode, 0);
      EXPECT_EQ(result.output, "");
      EXPECT_TRUE(Dump("ended.dump") == Dump("later.dump")) << "the show was still going";
      break;
    }
  }
  if (c.said.empty()) {
    EXPECT_EQ(result.errors, "");
  } else {
    const std::string program = c.program == Program::Editor ? "EditQRB: " : "Kaboomer: ";
    EXPECT_TRUE(result.errors.starts_with(program)) << result.errors;
    EXPECT_TRUE(result.errors.ends_with(c.said + "\n")) << result.errors;
    EXPECT_EQ(std::count(result.errors.begin(), result.errors.end(), '\n'), 1) << result.errors;
  }
}

INSTANTIATE_TEST_SUITE_P(Table, BadInputTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<BadInputCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
