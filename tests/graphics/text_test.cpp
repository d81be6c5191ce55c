/*
 * Draws text in the default and the small font and compares the whole 320 by 200 frame with what
 * is expected. The expected frame is either painted by hand from a character pattern or drawn by a
 * call whose position and colours are spelled out, which pins down how centring, cutting and
 * shadows work out. Both kinds of drawing share the one screen frame, so a test that draws its own
 * reference must copy it and clear the screen before the text under test. The font in use is also
 * shared, in graphics::graphicsState, and clearing the frame does not bring the default font back.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "../support/frame_compare.h"
#include "graphics/fonts.h"
#include "graphics/mono_bitmap.h"
#include "graphics_fixture.h"

namespace {

using frame_compare::CopyFrame;
using frame_compare::FilledFrame;
using frame_compare::FramesEqual;
using frame_compare::PaintPattern;

constexpr uint8_t kText = 15;
// Differs from kText and from black, so a comparison notices a shadow pixel lying where text
// should be.
constexpr uint8_t kShadow = 4;
// DrawCentredText takes no shadow colour; the tests below expect it to use this one.
constexpr uint8_t kCentredShadow = 8;
// '#' and 'T' paint the same colour; 'T' is for patterns that also hold a shadow, where it reads
// better beside 'S'.
const std::map<char, uint8_t> kTextLegend = {{'#', kText}, {'T', kText}, {'S', kShadow}};

// The view carries its length, so a zero byte inside a std::string still counts as a character, as
// the test of every code needs for code 0.
platform::CountedString Counted(std::string_view text) { return platform::CountedString(text); }

class Text : public graphics_test::GraphicsTest {
 protected:
  // What the text draws on a fresh black frame, leaving the frame black.
  static frame_compare::Frame Drawn(const std::function<void()>& draw) {
    graphics::ClearFrame(0);
    draw();
    // Copied before the second clear, because ScreenFrame() is the live frame that ClearFrame
    // wipes.
    frame_compare::Frame result = CopyFrame(graphics::ScreenFrame());
    graphics::ClearFrame(0);
    return result;
  }

  // Leftmost and rightmost columns with ink, -1 when there is none.
  static std::pair<int, int> InkColumns(const uint8_t* frame) {
    int first = -1;
    int last = -1;
    for (int x = 0; x < 320; ++x) {
      for (int y = 0; y < 200; ++y) {
        // Pixels lie row after row, 320 to a row. Any colour but 0 counts as ink, so a shadow does
        // too.
        if (frame[x + 320 * y] != 0) {
          if (first < 0) first = x;
          last = x;
          // One inked pixel settles the column. Columns run left to right, so `last` ends at the
          // rightmost.
          break;
        }
      }
    }
    return {first, last};
  }
};

TEST_F(Text, DefaultFontDrawsItsGlyphsEightPixelsApart) {
  graphics::DrawText(Counted("Hi"), 30, 40, kText);
  frame_compare::Frame expected = FilledFrame(0);
  PaintPattern(expected, 30, 40,
               {"##..##....##....",
                "##..##..........",
                "##..##...###....",
                "######....##....",
                "##..##....##....",
                "##..##....##....",
                "##..##...####..."},
               kTextLegend);
  EXPECT_TRUE(FramesEqual(expected, Screen()));
}

TEST_F(Text, DefaultFontSpaceDrawsNothingAndAdvancesEight) {
  graphics::DrawText(Counted("A"), 10, 10, kText);
  // The space fills the second cell, so B starts at 10 + 2 * 8 = 26.
  graphics::DrawText(Counted("B"), 26, 10, kText);
  const frame_compare::Frame separate = CopyFrame(Screen());
  graphics::ClearFrame(0);
  graphics::DrawText(Counted("A B"), 10, 10, kText);
  EXPECT_TRUE(FramesEqual(separate, Screen()));
}

TEST_F(Text, DefaultFontCodesAbove127AdvanceWithoutInk) {
  // The literal is split because a hex escape takes every hex digit after it: "\xFFA" would be one
  // escape, not 0xFF and then A.
  graphics::DrawText(Counted("\x80\xFF" "A"), 10, 10, kText);
  const frame_compare::Frame drawn = CopyFrame(Screen());
  graphics::ClearFrame(0);
  graphics::DrawText(Counted("A"), 26, 10, kText);
  EXPECT_TRUE(FramesEqual(Screen(), drawn.data()));
}

TEST_F(Text, EmptyTextDrawsNothing) {
  graphics::DrawText(Counted(""), 10, 10, kText);
  graphics::DrawShadowText(Counted(""), 10, 10, kText, kShadow);
  graphics::DrawCentredText(Counted(""), 10, kText);
  EXPECT_TRUE(FramesEqual(FilledFrame(0), Screen()));
}

TEST_F(Text, SmallFontIsSelectedWithItsOwnTable) {
  EXPECT_EQ(graphics::graphicsState.smallFont.glyphs, nullptr);
  graphics::SelectSmallFont();
  EXPECT_EQ(graphics::graphicsState.smallFont.glyphs, graphics::SmallFontGlyphs.data());
  EXPECT_EQ(graphics::graphicsState.currentFont.glyphs, graphics::SmallFontGlyphs.data());
  EXPECT_EQ(graphics::graphicsState.currentFont.bytesPerRow, 1);
  EXPECT_EQ(graphics::graphicsState.currentFont.advance, 6);
  EXPECT_EQ(graphics::graphicsState.currentFont.height, 5);
  graphics::SelectDefaultFont();
  EXPECT_EQ(graphics::graphicsState.currentFont.glyphs, graphics::DefaultFontGlyphs.data());
  EXPECT_EQ(graphics::graphicsState.currentFont.advance, 8);
  // Selected again so that the reset has both a current font and a smallFont entry to undo.
  graphics::SelectSmallFont();
  graphics::ResetGraphics();
  EXPECT_EQ(graphics::graphicsState.smallFont.glyphs, nullptr);
  EXPECT_EQ(graphics::graphicsState.currentFont.glyphs, graphics::DefaultFontGlyphs.data());
}

TEST_F(Text, SmallFontDrawsFiveByFiveCapitals) {
  graphics::SelectSmallFont();
  graphics::DrawText(Counted("Ok"), 3, 4, kText);
  frame_compare::Frame expected = FilledFrame(0);
  PaintPattern(expected, 3, 4,
               {".###..#...#",
                "#...#.#..#.",
                "#...#.###..",
                "#...#.#..#.",
                ".###..#...#"},
               kTextLegend);
  EXPECT_TRUE(FramesEqual(expected, Screen()));
}

TEST_F(Text, SmallFontCreditsIsDrawnAsCapitalsOver48Pixels) {
  graphics::SelectSmallFont();
  const frame_compare::Frame capitals = Drawn([] { graphics::DrawText(Counted("CREDITS:"), 100, 20, kText); });
  graphics::DrawText(Counted("Credits:"), 100, 20, kText);
  EXPECT_TRUE(FramesEqual(capitals, Screen()));
  const auto [first, last] = InkColumns(Screen());
  EXPECT_EQ(first, 100);
  EXPECT_EQ(last, 100 + 7 * 6 + 2);  // the colon's dots, in the eighth 6-pixel cell
}

// Which small glyph each code draws, as the font's mapping table gives it.
int ExpectedSmallGlyph(int code) {
  // '!' gives 33 - 33 = 0 and 'A' gives 65 - 33 = 32.
  if (code >= 33 && code <= 95) return code - 33;
  // Folds onto the glyphs 32 codes lower: 'a' gives 97 - 65 = 32, the same as 'A', and 127 gives
  // 62, the same as '_'.
  if (code >= 96 && code <= 127) return code - 65;
  // Codes 0 to 32 and 128 to 255 have no glyph.
  return -1;
}

TEST_F(Text, SmallFontMapsEveryCodeAndAlwaysAdvancesSix) {
  graphics::SelectSmallFont();
  for (int code = 0; code < 256; ++code) {
    SCOPED_TRACE("code " + std::to_string(code));
    // The '!' behind the code makes the advance visible even when the code itself leaves no ink.
    const std::string text = {static_cast<char>(code), '!'};
    graphics::ClearFrame(0);
    const int glyph = ExpectedSmallGlyph(code);
    if (glyph >= 0) {
      graphics::DrawMonoBitmap(Target(), graphics::SmallFontGlyphs.data(),
                               static_cast<uint16_t>(glyph), 40, 60, kText, 1, 5);
    }
    // Glyph 0 is the '!', one advance to the right at 40 + 6 = 46.
    graphics::DrawMonoBitmap(Target(), graphics::SmallFontGlyphs.data(), 0, 46, 60, kText, 1, 5);
    const frame_compare::Frame expected = CopyFrame(Screen());
    graphics::ClearFrame(0);
    graphics::DrawText(Counted(text), 40, 60, kText);
    ASSERT_TRUE(FramesEqual(expected, Screen()));
  }
}

TEST_F(Text, SmallTableWithoutSelectionUsesThePlainMapping) {
  // The small table copied in by hand: graphicsState.smallFont has no glyphs yet, so codes
  // index the table directly and "!" (33) draws glyph 33, the B.
  graphics::graphicsState.currentFont = {graphics::SmallFontGlyphs.data(), 1, 6, 5};
  // Once the small font is selected, the same code would give glyph 33 - 33 = 0 instead.
  graphics::DrawText(Counted("!"), 0, 0, kText);
  frame_compare::Frame expected = FilledFrame(0);
  PaintPattern(expected, 0, 0, {"####.", "#...#", "####.", "#...#", "####."}, kTextLegend);
  EXPECT_TRUE(FramesEqual(expected, Screen()));
}

TEST_F(Text, FontWithoutGlyphsOnlyAdvances) {
  graphics::graphicsState.currentFont = graphics::FontDescriptor{};
  graphics::DrawText(Counted("Anything"), 0, 0, kText);
  graphics::DrawCentredText(Counted("Anything"), 0, kText);
  EXPECT_TRUE(FramesEqual(FilledFrame(0), Screen()));
}

TEST_F(Text, ShadowGoesFirstAndTheTextStaysOnTop) {
  graphics::SelectSmallFont();
  graphics::DrawShadowText(Counted("I"), 50, 50, kText, kShadow);
  frame_compare::Frame expected = FilledFrame(0);
  // The shadow is the letter moved one pixel right and down, so the 5 by 5 glyph covers 6 by 6. In
  // the second row the stem crosses the top bar's shadow; drawn in the other order, that pixel
  // would be 'S'.
  PaintPattern(expected, 50, 50,
               {"TTTTT.",
                ".STSSS",
                "..TS..",
                "..TS..",
                "TTTTT.",
                ".SSSSS"},
               kTextLegend);
  EXPECT_TRUE(FramesEqual(expected, Screen()));
}

TEST_F(Text, CentredDefaultTextOfTwelveCharactersStartsAt112) {
  // Twelve characters take 12 * 8 = 96 pixels, and (320 - 96) / 2 = 112.
  const frame_compare::Frame shadowed =
      Drawn([] { graphics::DrawShadowText(Counted("HELLO THERE!"), 112, 90, kText, kCentredShadow); });
  graphics::DrawCentredText(Counted("HELLO THERE!"), 90, kText);
  EXPECT_TRUE(FramesEqual(shadowed, Screen()));
  EXPECT_EQ(InkColumns(Screen()).first, 112);
}

TEST_F(Text, CentredDefaultTextIsCutToFortyCharacters) {
  // Forty cells of 8 pixels fill the 320 columns exactly, so the kept text starts at 0.
  const std::string text(45, 'H');
  const frame_compare::Frame forty = Drawn(
      [] { graphics::DrawShadowText(Counted(std::string(40, 'H')), 0, 20, kText, kCentredShadow); });
  graphics::DrawCentredText(Counted(text), 20, kText);
  EXPECT_TRUE(FramesEqual(forty, Screen()));
}

TEST_F(Text, CentredSmallTextOfSixtyCharactersDrawsItsFirst53FromX1) {
  graphics::SelectSmallFont();
  std::string sixty;
  // Cycling through the alphabet makes the frame show which characters were kept; a single
  // repeated letter could not tell the first 53 from the last.
  for (int i = 0; i < 60; ++i) sixty += static_cast<char>('A' + i % 26);
  const frame_compare::Frame cut = Drawn([&] {
    // 53 * 6 = 318 pixels fit and 54 * 6 = 324 do not; (320 - 318) / 2 = 1 is the start.
    graphics::DrawShadowText(Counted(sixty.substr(0, 53)), 1, 120, kText, kCentredShadow);
  });
  graphics::DrawCentredText(Counted(sixty), 120, kText);
  EXPECT_TRUE(FramesEqual(cut, Screen()));
  EXPECT_EQ(InkColumns(Screen()).first, 1);
}

TEST_F(Text, CentringDropsTheOddPixel) {
  // Three small characters are 18 pixels: (320 - 18) / 2 = 151.
  graphics::SelectSmallFont();
  const frame_compare::Frame shadowed =
      Drawn([] { graphics::DrawShadowText(Counted("ABC"), 151, 0, kText, kCentredShadow); });
  graphics::DrawCentredText(Counted("ABC"), 0, kText);
  EXPECT_TRUE(FramesEqual(shadowed, Screen()));
}

}  // namespace
