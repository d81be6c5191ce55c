// The file's name in the editor's window title, as the desktop writes it.
#include "editor/window_title.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "editor/painting/tools.h"

namespace {

TEST(EditorWindowTitle, NamesTheFileWithTheDesktopsSeparators) {
  struct Case {
    const char* dosName;
    const char* shown;
  };
  // A backslash becomes a slash and a run of separators shrinks to one, so "pics/\Resource.qrb"
  // shows a single slash. Control bytes and 0xff turn into \x and two lowercase hex digits: the
  // newline before the letter x reads \x0ax, and no raw escape sequence reaches the title.
  const Case cases[] = {
      {"Resource.qrb", "Resource.qrb"},
      {"pics\\Resource.qrb", "pics/Resource.qrb"},
      {"/home/someone/pics/\\Resource.qrb", "/home/someone/pics/Resource.qrb"},
      {"/pictures\\Resource.qrb", "/pictures/Resource.qrb"},
      {"C:\\QRB\\\\Resource.qrb", "C:/QRB/Resource.qrb"},
      {"pics\x1b]0;owned\x07\nx\xff\\Resource.qrb",
       "pics\\x1b]0;owned\\x07\\x0ax\\xff/Resource.qrb"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(editor::TitleFileName(c.dosName), c.shown) << c.dosName;
  }
}

TEST(EditorWindowTitle, ShowsPictureToolAndUnsavedMarkOnlyWithAPicture) {
  EXPECT_EQ(editor::EditorTitle("pics/Resource.qrb", true, 7, editor::LargeBrush, true),
            "EditQRB - pics/Resource.qrb - picture 7 - large brush *");
  // Only the flag differs from the call above: picture 7, the brush and the unsaved mark are still
  // passed, and all three must drop out.
  EXPECT_EQ(editor::EditorTitle("pics/Resource.qrb", false, 7, editor::LargeBrush, true),
            "EditQRB - pics/Resource.qrb");
}

TEST(EditorWindowTitle, NamesEveryToolByItsButton) {
  // Indexed by tool number, so the order must follow the tools' values, and a new tool needs its
  // name here before the loop reaches it.
  const char* const names[] = {"dot",   "small brush", "large brush",
                               "stroke", "fill",        "eight-way fill",
                               "jitter", "stamp",       "transparent stamp"};
  for (uint16_t tool = 0; tool < editor::kToolCount; ++tool) {
    EXPECT_EQ(editor::EditorTitle("Resource.qrb", true, 3, tool, false),
              std::string("EditQRB - Resource.qrb - picture 3 - ") + names[tool])
        << "tool " << tool;
  }
  // The first number past the last tool: the title ends after the picture, with no dangling dash.
  EXPECT_EQ(editor::EditorTitle("Resource.qrb", true, 3, editor::kToolCount, false),
            "EditQRB - Resource.qrb - picture 3");
}

TEST(EditorWindowTitle, SaysWhatThisRunKeptOrFailedToKeep) {
  struct Case {
    editor::KeepingState keeping;
    const char* shown;
  };
  // A failed picture displaces the count: with 2 kept and picture 6 failed, only 6 is named.
  // Picture 0 is a real failure too, so the optional must be tested for presence, not for a
  // nonzero value.
  const Case cases[] = {
      {{0, std::nullopt, ""}, "EditQRB - Resource.qrb - picture 7 - dot *"},
      {{1, std::nullopt, ""}, "EditQRB - Resource.qrb - picture 7 - dot * - 1 kept for recovery"},
      {{2, std::nullopt, ""}, "EditQRB - Resource.qrb - picture 7 - dot * - 2 kept for recovery"},
      {{2, 6, ""}, "EditQRB - Resource.qrb - picture 7 - dot * - picture 6 not kept for recovery"},
      {{0, 0, ""}, "EditQRB - Resource.qrb - picture 7 - dot * - picture 0 not kept for recovery"},
      {{1, std::nullopt, "/s/recovery-private"},
       "EditQRB - Resource.qrb - picture 7 - dot * - 1 kept for recovery in /s/recovery-private"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(editor::EditorTitle("Resource.qrb", true, 7, editor::Dot, true, c.keeping), c.shown);
  }
}

}  // namespace
