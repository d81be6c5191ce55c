// The checked save in process: the open resource file is swapped under the
// editor for one whose writes fail, and back, so the same save can fail and
// then succeed.
#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor/editor_program.h"
#include "editor/editor_state.h"
#include "editor/layout.h"
#include "editor/main_loop.h"
#include "editor/picture_io.h"
#include "graphics/frame.h"
#include "platform/machine/machine.h"
#include "platform/pc/counted_string.h"
#include "resource/resource_file.h"
#include "tests/editor/editor_run_support.h"
#include "tests/support/frame_compare.h"
#include "tests/support/reset_all.h"
#include "toolkit/control.h"
#include "toolkit/event_loop.h"
#include "toolkit/toolkit.h"

namespace {

namespace fs = std::filesystem;
using editor_test::MakeRecord;
using editor_test::PatternPicture;

constexpr uint8_t kSavedRecordSeed = 70;

// The descriptor this process holds open on the file, found by name.
int DescriptorOf(const fs::path& file) {
  const fs::path wanted = fs::canonical(file);
  for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
    std::error_code error;
    const fs::path target = fs::read_symlink(entry.path(), error);
    if (!error && target == wanted) return std::stoi(entry.path().filename().string());
  }
  return -1;
}

// Makes the descriptor refer to what `path` opens as, read and write.
void Redirect(int descriptor, const char* path) {
  const int replacement = open(path, O_RDWR);
  ASSERT_GE(replacement, 0) << path;
  ASSERT_EQ(dup2(replacement, descriptor), descriptor);
  close(replacement);
}

#if defined(__x86_64__)
constexpr uint32_t kThisArch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr uint32_t kThisArch = AUDIT_ARCH_AARCH64;
#else
constexpr uint32_t kThisArch = 0;
#endif

// From now on fsync of the descriptor fails with EIO, as on a disk that
// could not take the data; every other call goes through. False when the
// kernel takes no such filter.
bool FailFsyncOf(int descriptor) {
  if (kThisArch == 0 || ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) return false;
  sock_filter filter[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kThisArch, 1, 0),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_fsync, 1, 0),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[0])),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<uint32_t>(descriptor), 0, 1),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EIO),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
  };
  const sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
  return ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

// Whether the dump shows the box's text, colour 12, on its row.
bool ShowsTheBox(const std::optional<editor_test::FrameDump>& dump) {
  return dump.has_value() &&
         std::count(dump->frame.begin() + 320 * 101, dump->frame.begin() + 320 * 102, 12) > 10;
}

class SaveFailureTest : public ::testing::Test {
 protected:
  // The editor laid out with picture 0 of a one-record file loaded; the
  // script is the input while the test runs.
  void StartEditor(const std::string& script) {
    reset_all::ResetAll();
    platform::MachineSettings settings;
    settings.display = platform::DisplayKind::Headless;
    settings.inputScriptText = script;
    platform::StartMachine(settings, {}, "EditQRB");
    toolkit::toolkitState.sliderThickness = 8;
    toolkit::ToolkitStart(0, 0, false, false);
    editor::LayOutEditorScreen();

    editor_test::WriteResourceFile(FilePath(),
                                   {MakeRecord(resource::kNormalPicture, PatternPicture(0), kSavedRecordSeed)});
    ASSERT_TRUE(resource::OpenResourceFile(editor::ResourceFile,
                                           platform::CountedString(FilePath().string())));
    editor::LoadCurrentPicture();
    descriptor_ = DescriptorOf(FilePath());
    ASSERT_GE(descriptor_, 0);
  }

  void TearDown() override { reset_all::ResetAll(); }

  fs::path FilePath() const { return directory_.Path("Resource.qrb"); }
  static frame_compare::Frame Screen() { return frame_compare::CopyFrame(graphics::ScreenFrame()); }

  // Picture pixel (50, 60) in colour 9 and colour 8 made pure green, as the
  // tools and the sliders would leave them.
  static void Edit() {
    frame_compare::Frame canvas = Screen();
    frame_compare::FillArea(canvas, 172, 128, 173, 129, 25);
    std::copy(canvas.begin(), canvas.end(), graphics::ScreenFrame());
    graphics::SetColour(24, 0, 63, 0);
  }

  static resource::ImageRecord EditedRecord() {
    editor_test::PictureColours picture = PatternPicture(0);
    picture[60 * resource::kPictureWidth + 50] = 9;
    resource::ImageRecord record = MakeRecord(resource::kNormalPicture, picture, kSavedRecordSeed);
    record.setCustomColourLevel(0, resource::ColourWord::Red, 0);
    record.setCustomColourLevel(0, resource::ColourWord::Green, 63);
    record.setCustomColourLevel(0, resource::ColourWord::Blue, 0);
    return record;
  }

  editor_test::ScratchDirectory directory_;
  int descriptor_ = -1;
};

TEST_F(SaveFailureTest, FailedSaveKeepsTheWorkAndTheSameSaveLaterStoresIt) {
  StartEditor("wait 5\nkey Enter\n");
  Edit();
  const frame_compare::Frame before = Screen();
  const std::vector<uint8_t> original = editor_test::ReadBytes(FilePath());

  Redirect(descriptor_, "/dev/full");
  EXPECT_FALSE(editor::SaveCurrentPicture());
  EXPECT_EQ(editor::ActOnCode('S'), editor::LoopStep::NextCode);
  EXPECT_TRUE(frame_compare::FramesEqual(before, Screen()));
  uint8_t red = 0, green = 0, blue = 0;
  graphics::GetColour(24, red, green, blue);
  EXPECT_EQ(green, 63);
  EXPECT_EQ(editor_test::ReadBytes(FilePath()), original);

  Redirect(descriptor_, FilePath().c_str());
  EXPECT_TRUE(editor::SaveCurrentPicture());
  EXPECT_TRUE(frame_compare::FramesEqual(before, Screen()));
  const resource::ImageRecord expected = EditedRecord();
  EXPECT_EQ(editor_test::ReadBytes(FilePath()),
            std::vector<uint8_t>(expected.bytes.begin(), expected.bytes.end()));
}

// A file removed while the editor has it open takes writes under no name:
// they would be gone with the run, so the save is reported as failed.
TEST_F(SaveFailureTest, FileRemovedSinceTheOpenIsASaveFailure) {
  StartEditor("wait 5\nkey Enter\n");
  Edit();
  fs::remove(FilePath());
  EXPECT_FALSE(editor::SaveCurrentPicture());
}

// A write the file took but whose flush to the disk fails (fsync says EIO)
// is no save either: S shows the box. The failing flush is the child's.
TEST_F(SaveFailureTest, FlushThatFailsShowsTheBoxOnS) {
  const fs::path boxDump = directory_.Path("box.dump");
  StartEditor("wait 20\ndump " + boxDump.string() + "\nkey Enter\n");
  Edit();
  const frame_compare::Frame before = Screen();
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (!FailFsyncOf(descriptor_)) ::_exit(77);
    const bool looped = editor::ActOnCode('S') == editor::LoopStep::NextCode;
    ::_exit(looped && frame_compare::FramesEqual(before, Screen()) ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no seccomp filter may be installed here";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the save did not come back to the screen as it was";
  EXPECT_TRUE(ShowsTheBox(editor_test::ReadDump(boxDump)));
}

// A new file moved over the name while a hard link keeps the old one: S
// shows the box and writes nothing into the old file, and the work stays.
TEST_F(SaveFailureTest, FileReplacedSinceTheOpenIsASaveFailure) {
  const fs::path boxDump = directory_.Path("box.dump");
  StartEditor("wait 20\ndump " + boxDump.string() + "\nkey Enter\n");
  Edit();
  const frame_compare::Frame before = Screen();
  const std::vector<uint8_t> original = editor_test::ReadBytes(FilePath());
  fs::create_hard_link(FilePath(), directory_.Path("backup.qrb"));
  editor_test::WriteResourceFile(directory_.Path("new.qrb"), {});
  fs::rename(directory_.Path("new.qrb"), FilePath());

  EXPECT_EQ(editor::ActOnCode('S'), editor::LoopStep::NextCode);
  const auto box = editor_test::ReadDump(boxDump);
  ASSERT_TRUE(box.has_value());
  EXPECT_GT(std::count(box->frame.begin() + 320 * 101, box->frame.begin() + 320 * 102, 12), 10)
      << "no box";
  EXPECT_EQ(editor_test::ReadBytes(directory_.Path("backup.qrb")), original);
  EXPECT_TRUE(editor_test::ReadBytes(FilePath()).empty());
  EXPECT_TRUE(frame_compare::FramesEqual(before, Screen()));
}

// The box over the editor screen while it waits, and the screen back
// without it once Enter dismissed it.
TEST_F(SaveFailureTest, BoxIsDrawnOverTheEditorAndTakenAwayAfterwards) {
  const fs::path boxDump = directory_.Path("box.dump");
  StartEditor("wait 20\ndump " + boxDump.string() + "\nkey Enter\n");
  Edit();
  const frame_compare::Frame before = Screen();
  Redirect(descriptor_, "/dev/full");
  editor::ActOnCode('S');

  const auto box = editor_test::ReadDump(boxDump);
  ASSERT_TRUE(box.has_value());
  // Text in colour 12 on the box's row, none on the canvas around it.
  const auto colour12 = [](const frame_compare::Frame& frame, uint16_t y) {
    return std::count(frame.begin() + 320 * y, frame.begin() + 320 * (y + 1), 12);
  };
  EXPECT_GT(colour12(box->frame, 101), 10);
  EXPECT_EQ(colour12(before, 101), 0);
  EXPECT_TRUE(frame_compare::FramesEqual(before, Screen()));
  EXPECT_EQ(toolkit::toolkitState.activeControl, nullptr);

  // A later pass of the event loop draws no trace of the box.
  EXPECT_EQ(toolkit::RunEventLoop(editor::kIdleCode, toolkit::toolkitState.currentList),
            editor::kIdleCode);
  EXPECT_TRUE(frame_compare::FramesEqual(before, Screen()));
}

}  // namespace
