/*
 * Tests the text field editor and the two functions that insert and delete one character.
 * EditTextField runs until Enter or Esc, so a test queues its keys in a script first and looks at
 * the texts afterwards, or reads screen dumps the script took during the edit. The field's data
 * text holds what is edited, target receives the accepted text, and limit is one more than the
 * number of characters allowed. Positions count from 1, with one extra position just after the
 * last character.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "graphics/frame.h"
#include "tests/toolkit/toolkit_test_support.h"
#include "toolkit/control.h"
#include "toolkit/event_loop.h"
#include "toolkit/text_field.h"

namespace {

using frame_compare::FillArea;
using platform::CountedString;
using toolkit::Control;
using toolkit::ControlKind;

struct EditCase {
  const char* name;
  const char* text;
  uint16_t limit;
  const char* keys;  // script lines
  const char* accepted;
};

void PrintTo(const EditCase& c, std::ostream* out) { *out << c.name; }

class EditTextFieldTest : public ::testing::TestWithParam<EditCase> {};

TEST_P(EditTextFieldTest, KeysEditTheTextThatEnterAccepts) {
  const EditCase& c = GetParam();
  // The Enter at the end is needed, as the edit would otherwise not finish.
  toolkit_test::StartHeadless(std::string("wait 2\n") + c.keys + "\nkey Enter\n");
  CountedString text(c.text);
  Control field{.data = &text, .span = 5, .limit = c.limit, .x = 100, .y = 100,
                .kind = ControlKind::TextField};
  toolkit::EditTextField(field);
  EXPECT_EQ(text.View(), c.accepted);
  EXPECT_EQ(field.value, 0);
  // With no target given, Enter accepts into the data text itself and records that text as the
  // target.
  ASSERT_TRUE(std::holds_alternative<CountedString*>(field.target));
  EXPECT_EQ(std::get<CountedString*>(field.target), &text);
}

// With limit 4 the field takes 3 characters. In RightStopsBelowLimitLessOne the cursor stops at 3,
// so x makes "abxc", which is cut to "abx". In LimitZeroTypingOn the limit becomes 4 and the text
// goes "xab", "xya", "xyz", because the cursor moves right while the last character drops out. In
// BackspaceAtThree the character before the cursor goes, leaving "ac" with the cursor at 2, and z
// lands there. The case names become part of the test names, so they must be unique and free of
// spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Keys, EditTextFieldTest,
    ::testing::Values(
        EditCase{"NothingTyped", "abc", 10, "wait 1", "abc"},
        // The cursor starts at 1 and moves right after each character.
        EditCase{"InsertAtTheStart", "abc", 10, "type xy", "xyabc"},
        EditCase{"OverwriteAfterIns", "abc", 10, "key Ins\ntype x", "xbc"},
        EditCase{"InsBackToInsert", "abc", 10, "key Ins\nkey Ins\ntype x", "xabc"},
        EditCase{"BackspaceAtThree", "abc", 10, "key Right\nkey Right\nkey Backspace\ntype z",
                 "azc"},
        EditCase{"BackspaceAtOne", "abc", 10, "key Backspace", "abc"},
        EditCase{"BackspaceAtOneThenType", "abc", 10, "key Backspace\ntype x", "xabc"},
        EditCase{"LeftAtOne", "abc", 10, "key Left\ntype x", "xabc"},
        EditCase{"LeftThenType", "abc", 10, "key End\nkey Left\ntype x", "abxc"},
        EditCase{"EndThenType", "abc", 10, "key End\ntype d", "abcd"},
        EditCase{"HomeAfterEnd", "abc", 10, "key End\nkey Home\ntype x", "xabc"},
        EditCase{"RightAtTheEnd", "abc", 10, "key End\nkey Right\ntype d", "abcd"},
        // Right reaches the cell just after the last character, and no further.
        EditCase{"RightToJustAfterTheLast", "abc", 10,
                 "key Right\nkey Right\nkey Right\nkey Right\ntype d", "abcd"},
        EditCase{"RightStopsBelowLimitLessOne", "abc", 4,
                 "key Right\nkey Right\nkey Right\nkey Right\ntype x", "abx"},
        EditCase{"DelAtTheCursor", "abc", 10, "key Del", "bc"},
        EditCase{"DelAfterTheLast", "abc", 10, "key End\nkey Del", "abc"},
        // Overwrite just after the last character adds it to the text.
        EditCase{"OverwriteAfterTheLast", "abc", 10, "key End\nkey Ins\ntype de", "abcde"},
        // Limit 0 takes the text's length plus one: typing pushes the last one out.
        EditCase{"LimitZeroKeepsTheLength", "abc", 0, "type x", "xab"},
        EditCase{"LimitZeroTypingOn", "abc", 0, "type xyz", "xyz"},
        EditCase{"FullTextInsertAtTheEndIsCut", "abc", 4, "key End\ntype d", "abc"},
        // A character typed into a full field leaves the cursor in it: on the
        // last character for Backspace, on the last cell for the next one.
        EditCase{"FullTextTypedIntoKeepsTheCursorIn", "abc", 4, "key End\ntype d\nkey Backspace",
                 "ab"},
        EditCase{"TypingOnTheLastCellStaysThere", "abc", 4, "key Right\nkey Right\ntype xy",
                 "aby"},
        EditCase{"ControlCharactersDoNothing", "abc", 10, "key Tab\ntype x", "xabc"},
        // The scan code of Up is the letter H; it must not be typed.
        EditCase{"ExtendedKeysAreNotTyped", "abc", 10, "key Up\nkey F1\nkey PgDn\ntype x", "xabc"},
        EditCase{"EmptyText", "", 10, "type hi", "hi"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EditTextField, LimitZeroIsSetForGoodFromTheTextLength) {
  toolkit_test::StartHeadless("wait 2\nkey Enter\n");
  CountedString text("abc");
  Control field{.data = &text, .span = 5, .limit = 0, .kind = ControlKind::TextField};
  toolkit::EditTextField(field);
  // The text has 3 characters, so the limit becomes 3 + 1 = 4 and stays in the control for later
  // edits.
  EXPECT_EQ(field.limit, 4);
}

TEST(EditTextField, EscRestoresTheOldTextAndLeavesTheTargetAlone) {
  // Typing and Del both change the text before Esc, so the edit has something to undo.
  toolkit_test::StartHeadless("wait 2\ntype xyz\nkey Del\nkey Esc\n");
  CountedString text("abc");
  CountedString target("old");
  Control field{.data = &text, .target = &target, .span = 5, .limit = 10,
                .kind = ControlKind::TextField};
  toolkit::EditTextField(field);
  EXPECT_EQ(text.View(), "abc");
  EXPECT_EQ(target.View(), "old");
  EXPECT_EQ(field.value, 0);
}

// The accepted text has 10 characters and the cursor stands at 11. A window of 5 cells then covers
// 7 to 11, which is "ghij" and an empty cell. The data text is left holding that window, so the
// whole result must be taken from the target.
TEST(EditTextField, EnterWritesASeparateTargetAndTheFieldKeepsItsLastWindow) {
  toolkit_test::StartHeadless("wait 2\nkey End\ntype ij\nkey Enter\n");
  CountedString text("abcdefgh");
  CountedString target;
  Control field{.data = &text, .target = &target, .span = 5, .limit = 20,
                .kind = ControlKind::TextField};
  toolkit::EditTextField(field);
  EXPECT_EQ(target.View(), "abcdefghij");
  // The last window began after six hidden characters.
  EXPECT_EQ(std::string_view(text.chars.data(), 4), "ghij");
}

TEST(EditTextField, EightyCharactersTakeNoMore) {
  toolkit_test::StartHeadless("wait 2\nkey End\ntype x\nkey Home\ntype y\nkey Enter\n");
  const std::string full(80, 'a');
  CountedString text(full);
  // Limit 81 allows 80 characters, which is also the most InsertChar accepts. A text of that
  // length turns away a character typed at its start, whereas one filled to a smaller limit gives
  // up its last character, as in LimitZeroKeepsTheLength.
  Control field{.data = &text, .span = 10, .limit = 81, .kind = ControlKind::TextField};
  toolkit::EditTextField(field);
  EXPECT_EQ(text.View(), full);
}

// A field with the pressed look as drawn while editing: `cells` in it and
// the cursor block on cell `cursor`.
toolkit_test::Frame EditingField(int x, int y, int span, std::string_view cells, int cursor) {
  toolkit_test::Frame frame = frame_compare::FilledFrame(0);
  const int w = span * 8 - 1;
  toolkit_test::PaintBevel(frame, x, y, w, 8, toolkit::toolkitState.darkColour,
                           toolkit::toolkitState.lightColour, 2);
  FillArea(frame, x, y, x + w, y + 8, toolkit::toolkitState.faceColour);
  FillArea(frame, x + (cursor - 1) * 8, y, x + cursor * 8 - 1, y + 8,
           toolkit::toolkitState.lightColour);
  toolkit_test::PaintText(frame, cells, x, y + 1, toolkit::toolkitState.textColour);
  return frame;
}

TEST(EditTextField, EndAndHomeScrollTheWindowOfALongText) {
  const std::string atEnd = toolkit_test::ScratchPath("end.dump");
  const std::string atHome = toolkit_test::ScratchPath("home.dump");
  // The screen has to be dumped by the script, since EditTextField does not return until Enter.
  // The waits give the field time to redraw before each dump.
  toolkit_test::StartHeadless("wait 2\nkey End\nwait 8\ndump " + atEnd +
                              "\nkey Home\nwait 8\ndump " + atHome + "\nkey Enter\n");
  // EditingField expects colour 0 around the field.
  graphics::ClearFrame(0);
  CountedString text("abcdefgh");
  Control field{.data = &text, .span = 5, .limit = 0, .x = 100, .y = 100,
                .flags = toolkit::ShowsPressed, .kind = ControlKind::TextField};
  toolkit::EditTextField(field);

  // The cursor after the last character is at 9, so the window covers 5 to 9: "efgh" and the empty
  // cell.
  EXPECT_TRUE(frame_compare::FramesEqual(EditingField(100, 100, 5, "efgh", 5),
                                         toolkit_test::ReadDumpFrame(atEnd)));
  EXPECT_TRUE(frame_compare::FramesEqual(EditingField(100, 100, 5, "abcde", 1),
                                         toolkit_test::ReadDumpFrame(atHome)));
  EXPECT_EQ(text.View(), "abcdefgh");
}

TEST(EditTextField, CharacterPushedOutOfAFullTextDoesNotShowInTheCursorCell) {
  const std::string atEnd = toolkit_test::ScratchPath("end.dump");
  // Inserting x moves c to position 4, where End then puts the cursor. If c were left there, it
  // would show in the second cell.
  toolkit_test::StartHeadless("wait 2\ntype x\nkey End\nwait 8\ndump " + atEnd + "\nkey Enter\n");
  graphics::ClearFrame(0);
  CountedString text("abc");
  Control field{.data = &text, .span = 2, .limit = 4, .x = 100, .y = 100,
                .flags = toolkit::ShowsPressed, .kind = ControlKind::TextField};
  toolkit::EditTextField(field);

  // "xab" with the cursor after it: the window shows "b" and an empty cell.
  EXPECT_TRUE(frame_compare::FramesEqual(EditingField(100, 100, 2, "b", 2),
                                         toolkit_test::ReadDumpFrame(atEnd)));
  EXPECT_EQ(text.View(), "xab");
}

TEST(EditTextField, TextLongerThanTheFieldTakesIsAcceptedCut) {
  toolkit_test::StartHeadless("wait 2\nkey Enter\n");
  CountedString text("abcdefgh");
  // Longer than the result, so that leftovers of the old target would show.
  CountedString target("XXXXXXXX");
  Control field{.data = &text, .target = &target, .span = 5, .limit = 4,
                .kind = ControlKind::TextField};
  toolkit::EditTextField(field);
  EXPECT_EQ(target.View(), "abc");
}

TEST(EditTextField, EventLoopEditsAFieldItsHotKeyActivates) {
  toolkit_test::StartHeadless("wait 2\nkey E\nwait 2\ntype !\nkey Enter\n");
  // StartHeadless resets the intervals to 1 and 12, so they are set after it.
  toolkit::toolkitState.pollInterval = 0;
  toolkit::toolkitState.idleInterval = 65535;
  CountedString text("ok");
  Control field{.data = &text, .hotKey = 'E', .span = 5, .limit = 10, .x = 100, .y = 100,
                .flags = toolkit::HotKeyActive | toolkit::ShowsPressed,
                .kind = ControlKind::TextField};
  // The loop returns the field's hot key. The keys after it go to the edit that the hot key
  // starts.
  EXPECT_EQ(toolkit::RunEventLoop(1, &field), 'E');
  EXPECT_EQ(text.View(), "!ok");
  EXPECT_EQ(field.value, 0);
  EXPECT_EQ(toolkit::toolkitState.activeControl, &field);
}

struct InsertCase {
  const char* text;
  // Counts from 1. For "abc", 4 appends, while 0 and 5 leave the text as it is.
  uint16_t position;
  const char* after;
};

void PrintTo(const InsertCase& c, std::ostream* out) {
  *out << "\"" << c.text << "\" at " << c.position;
}

class InsertCharTest : public ::testing::TestWithParam<InsertCase> {};

TEST_P(InsertCharTest, InsertsAtThePositionAndKeepsTheByteAfterTheTextZero) {
  const InsertCase& c = GetParam();
  CountedString s(c.text);
  toolkit::InsertChar(s, 'x', c.position);
  EXPECT_EQ(s.View(), c.after);
  // chars counts from 0, so index length is the first byte after the text.
  EXPECT_EQ(s.chars[s.length], 0);
}

INSTANTIATE_TEST_SUITE_P(Positions, InsertCharTest,
                         ::testing::Values(InsertCase{"abc", 1, "xabc"}, InsertCase{"abc", 2, "axbc"},
                                           InsertCase{"abc", 4, "abcx"}, InsertCase{"", 1, "x"},
                                           InsertCase{"abc", 5, "abc"}, InsertCase{"abc", 0, "abc"}));

TEST(InsertChar, TextOfEightyCharactersTakesNothing) {
  CountedString s(std::string(80, 'a'));
  toolkit::InsertChar(s, 'x', 1);
  EXPECT_EQ(s.View(), std::string(80, 'a'));
  CountedString shorter(std::string(79, 'a'));
  // Position 80 is length + 1 here, the last place where a character can still be added.
  toolkit::InsertChar(shorter, 'x', 80);
  EXPECT_EQ(shorter.View(), std::string(79, 'a') + "x");
}

struct DeleteCase {
  const char* text;
  // Valid from 1 to the length, one less than for an insertion, so 4 leaves "abc" alone.
  uint16_t position;
  const char* after;
};

void PrintTo(const DeleteCase& c, std::ostream* out) {
  *out << "\"" << c.text << "\" at " << c.position;
}

class DeleteCharTest : public ::testing::TestWithParam<DeleteCase> {};

TEST_P(DeleteCharTest, RemovesThePositionAndClearsTheFreedByte) {
  const DeleteCase& c = GetParam();
  CountedString s(c.text);
  toolkit::DeleteChar(s, c.position);
  EXPECT_EQ(s.View(), c.after);
  // When "abc" loses its b, the old c would still stand at index 2 unless it is cleared.
  EXPECT_EQ(s.chars[s.length], 0);
}

INSTANTIATE_TEST_SUITE_P(Positions, DeleteCharTest,
                         ::testing::Values(DeleteCase{"abc", 1, "bc"}, DeleteCase{"abc", 2, "ac"},
                                           DeleteCase{"abc", 3, "ab"}, DeleteCase{"abc", 4, "abc"},
                                           DeleteCase{"", 1, ""}, DeleteCase{"abc", 0, "abc"}));

}  // namespace
