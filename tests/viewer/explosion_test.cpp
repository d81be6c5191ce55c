/*
 * Plays explosions on a headless machine and checks them through an observer that records each
 * swap, each step and the random seed at the end of the step. From those records the tests
 * recompute stages, sprite sizes and positions, and compare them or the video segment with the
 * rules. Every test starts the machine afresh, so the draws begin at the same seed unless a test
 * sets one. Some tests call the scatter and the scaled drawing directly, to reach windows and
 * sizes that an explosion would not isolate.
 */
#include "viewer/explosion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "platform/machine/machine.h"
#include "platform/pc/display.h"
#include "platform/pc/random.h"

namespace {

using viewer::ExplosionObserver;
using viewer::ExplosionStep;

// Two frame offsets, row * 320 + column. p is the latest draw and may be 0; q is its partner,
// which the tests require to be non-zero.
struct Swap {
  uint16_t p;
  uint16_t q;
};

// Keeps every swap, and the swaps each step made.
class Recorder : public ExplosionObserver {
 public:
  void Swapped(uint16_t p, uint16_t q) override {
    // The order is kept, because replaying the swaps on a copy of the screen gives the right
    // result only in the order they were made.
    swaps.push_back({p, q});
    ++swapsThisStep;
  }
  void StepDone(const ExplosionStep& step) override {
    steps.push_back(step);
    // Read at the moment the step ends, so the step's last three draws can be recovered by running
    // the generator backwards from here.
    seedsAfterStep.push_back(platform::RandomSeed());
    swapsPerStep.push_back(swapsThisStep);
    // Starts the count for the next step; without it each entry would include all swaps before it.
    swapsThisStep = 0;
  }

  std::vector<Swap> swaps;
  std::vector<ExplosionStep> steps;
  // Counted from the Swapped calls, independently of the count the step itself reports, so the two
  // can be checked against each other.
  std::vector<uint16_t> swapsPerStep;
  std::vector<uint32_t> seedsAfterStep;

 private:
  uint16_t swapsThisStep = 0;
};

// Gives each test a newly started headless machine and a pointer to its video segment. The pointer
// is fetched after the start and is meant for use until TearDown resets the machine.
class ExplosionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::MachineSettings settings;
    settings.display = platform::DisplayKind::Headless;
    platform::StartMachine(settings, {}, "explosion test");
    segment = platform::VideoSegment();
  }
  void TearDown() override { platform::ResetMachine(); }

  // Every frame byte its own value pattern; the bytes behind the frame a
  // value the frame never holds, so that a swap with them would show.
  void FillPattern() {
    // The values run from 0 to 250, so 255 stays free for the bytes behind the frame. Since 320 is
    // no multiple of 251, a pixel also differs from the one below it.
    for (uint32_t i = 0; i < platform::kFrameSize; ++i) {
      segment[i] = static_cast<uint8_t>(i % 251);
    }
    std::fill(segment + platform::kFrameSize, segment + platform::kSegmentSize, uint8_t{255});
  }

  uint8_t* segment = nullptr;
};

// The seed before the one given: the generator's step run backwards, with
// the multiplier's inverse modulo 2^32.
uint32_t PreviousSeed(uint32_t seed) {
  // Newton's iteration for an inverse modulo a power of two. The multiplier is 1 modulo 4, so the
  // starting value 1 is right in its lowest two bits; each round doubles the number of right bits,
  // and five rounds more than cover 32. The unsigned wrap-around is the modulo.
  uint32_t inverse = 1;
  for (int i = 0; i < 5; ++i) {
    inverse *= 2u - 134775813u * inverse;
  }
  // Undoes seed * 134775813 + 1: first the added 1, then the factor. The seed 134775814 leads back
  // to 1.
  return (seed - 1u) * inverse;
}

// What Random (n) returned when it left this seed.
uint16_t DrawnWith(uint32_t seed, uint16_t n) {
  // The high half of the 64-bit product scales the seed to 0 to n - 1: seed 0x80000000 with n = 3
  // gives 1. In 32 bits the product would lose exactly that half.
  return static_cast<uint16_t>((uint64_t{seed} * n) >> 32);
}

resource::ImagePixels SolidSprite(uint8_t colour) {
  resource::ImagePixels sprite;
  // Fills the picture's pixels only; the spare row behind them keeps its zeros, which the test of
  // the last step relies on.
  std::fill(sprite.bytes.begin(), sprite.bytes.begin() + resource::kPicturePixels, colour);
  return sprite;
}

TEST_F(ExplosionTest, FirstExplosionFromTheStartSeed) {
  Recorder recorder;
  // The difference is what counts, since the counter need not stand at zero here.
  const uint32_t retracesBefore = platform::RetraceCount();
  viewer::Explode(SolidSprite(9), &recorder);

  // Must be an ASSERT: the fixed indexes below, up to 72, need all 73 steps.
  ASSERT_EQ(recorder.steps.size(), 73u);
  EXPECT_EQ(recorder.swaps.size(), 1688u);
  EXPECT_EQ(platform::RetraceCount() - retracesBefore, 2u * 73u);
  for (size_t i = 0; i < 11; ++i) {
    EXPECT_EQ(recorder.steps[i].stage, 1) << "after step " << i + 1;
  }
  EXPECT_EQ(recorder.steps[11].stage, 2);
  EXPECT_EQ(recorder.steps[53].stage, 14);
  EXPECT_EQ(recorder.steps[54].stage, 15);
  // From stage 99 the growth is (99 / 15) * (99 / 11) = 54, giving 153; then 10 * 13 = 130 gives
  // 283; the next value, at least 283 + 18 * 25 = 733, is over 600 and becomes 800.
  const std::array<uint16_t, 4> lastStages = {99, 153, 283, 800};
  for (size_t i = 0; i < lastStages.size(); ++i) {
    EXPECT_EQ(recorder.steps[69 + i].stage, lastStages[i]) << "after step " << 70 + i;
  }
  // Each step's swaps follow from the stage it started with.
  uint16_t stage = 1;
  for (size_t i = 0; i < recorder.steps.size(); ++i) {
    // At stage 1 both quotients are 0 and one swap remains; at stage 99 it is 3 * 5 + 99 = 114.
    EXPECT_EQ(recorder.swapsPerStep[i], (stage / 25) * (stage / 17) + stage) << "step " << i + 1;
    EXPECT_EQ(recorder.steps[i].swaps, recorder.swapsPerStep[i]);
    EXPECT_EQ(recorder.steps[i].number, i + 1);
    // A step reports the stage it has grown to, which is the stage the next step scatters with.
    stage = recorder.steps[i].stage;
  }
}

TEST_F(ExplosionTest, FirstStepScattersOnceInTheWindowAroundTheCentreAndDrawsTheSmallestSprite) {
  Recorder recorder;
  viewer::Explode(SolidSprite(9), &recorder);
  ASSERT_EQ(recorder.swapsPerStep[0], 1);
  // An 8 x 8 window centred on (157, 100): columns 153 to 160, rows 96 to 103.
  for (const uint16_t offset : {recorder.swaps[0].p, recorder.swaps[0].q}) {
    EXPECT_GE(offset % 320, 153);
    EXPECT_LE(offset % 320, 160);
    EXPECT_GE(offset / 320, 96);
    EXPECT_LE(offset / 320, 103);
  }
  const ExplosionStep& first = recorder.steps[0];
  EXPECT_EQ(first.windowCentreX, 157);
  EXPECT_EQ(first.windowCentreY, 100);
  EXPECT_EQ(first.windowSide, 8);
  // The new stage is still 1, and 1 / 4 = 0 leaves only the constant 2 of both size formulas.
  EXPECT_EQ(first.spriteWidth, 2);
  EXPECT_EQ(first.spriteLastRow, 2);
}

TEST_F(ExplosionTest, NoSwapReachesBehindTheFrameAndOffsetZeroIsNeverThePartner) {
  FillPattern();
  Recorder recorder;
  viewer::Explode(SolidSprite(9), &recorder);
  for (const Swap& swap : recorder.swaps) {
    ASSERT_LT(swap.p, platform::kFrameSize);
    ASSERT_LT(swap.q, platform::kFrameSize);
    ASSERT_NE(swap.q, 0);
  }
  EXPECT_TRUE(std::all_of(segment + platform::kFrameSize, segment + platform::kSegmentSize,
                          [](uint8_t b) { return b == 255; }));
  // The sprite paints only 9 and the pattern stops at 250, so a 255 in the frame could have come
  // only from behind it. Together with the check above this covers both ends of a stray swap.
  EXPECT_EQ(std::count(segment, segment + platform::kFrameSize, uint8_t{255}), 0);
}

TEST_F(ExplosionTest, LastStepDrawsTheFullSpriteCentredAndLeavesItsSpareRowOut) {
  // An empty screen, so that only sprite pixels carry the sprite's colour.
  std::fill(segment, segment + platform::kSegmentSize, uint8_t{0});
  Recorder recorder;
  viewer::Explode(SolidSprite(9), &recorder);
  const ExplosionStep& last = recorder.steps.back();
  EXPECT_EQ(last.stage, 800);
  EXPECT_EQ(last.spriteWidth, 242);
  EXPECT_EQ(last.spriteLastRow, 192);
  // Each centre is a base plus a draw of 0 to 2, so the sprite's left edge lies at 33 to 35 and
  // its top row at 0 to 2.
  EXPECT_GE(last.spriteCentreX, 154);
  EXPECT_LE(last.spriteCentreX, 156);
  EXPECT_GE(last.spriteCentreY, 96);
  EXPECT_LE(last.spriteCentreY, 98);

  // Columns centre - 121 to centre + 120, rows centre - 96 to centre + 95
  // are the sprite; the row below would come from the zero spare row.
  const int left = last.spriteCentreX - 121;
  const int right = last.spriteCentreX + 120;
  const int top = last.spriteCentreY - 96;
  const int bottom = last.spriteCentreY + 95;
  auto pixel = [&](int x, int y) { return segment[y * 320 + x]; };
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) {
      ASSERT_EQ(pixel(x, y), 9) << "(" << x << ", " << y << ")";
    }
  }
  auto columnAllSprite = [&](int x) {
    for (int y = top; y <= bottom; ++y) {
      if (pixel(x, y) != 9) return false;
    }
    return true;
  };
  auto rowAllSprite = [&](int y) {
    for (int x = left; x <= right; ++x) {
      if (pixel(x, y) != 9) return false;
    }
    return true;
  };
  // Earlier steps' sprite pixels may have been scattered outside the rectangle, so single 9s prove
  // nothing there; only a complete line of them would mean that the sprite is too large.
  EXPECT_FALSE(columnAllSprite(left - 1));
  EXPECT_FALSE(columnAllSprite(right + 1));
  // With the centre at row 96 the sprite starts at row 0 and there is no row above to look at.
  if (top > 0) {
    EXPECT_FALSE(rowAllSprite(top - 1));
  }
  EXPECT_FALSE(rowAllSprite(bottom + 1));
}

// Colour 0 of the sprite is transparent: a sprite of nothing but colour 0
// leaves the screen to the swaps alone, at every size it is drawn.
TEST_F(ExplosionTest, SpriteColourZeroLeavesTheScreenAsItWas) {
  FillPattern();
  std::vector<uint8_t> expected(segment, segment + platform::kSegmentSize);
  Recorder recorder;
  viewer::Explode(SolidSprite(0), &recorder);
  // Swaps can overlap, so they are replayed one by one in the recorded order.
  for (const Swap& swap : recorder.swaps) std::swap(expected[swap.p], expected[swap.q]);
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), segment));
}

TEST_F(ExplosionTest, EachStepEndsWithTheGrowthDrawThenTheSpriteAcrossThenDown) {
  Recorder recorder;
  viewer::Explode(SolidSprite(9), &recorder);
  uint16_t stage = 1;
  for (size_t i = 0; i < recorder.steps.size(); ++i) {
    const ExplosionStep& step = recorder.steps[i];
    // The step draws growth, then across, then down; the seed it leaves belongs to the last of
    // these, and each step back gives the draw before.
    const uint32_t down = recorder.seedsAfterStep[i];
    const uint32_t across = PreviousSeed(down);
    const uint32_t growth = PreviousSeed(across);
    // Runs the generator forwards again, so that an error in the inverse shows here and not as a
    // wrong sprite position.
    ASSERT_EQ(static_cast<uint32_t>(across * 134775813u + 1u), down);
    EXPECT_EQ(step.spriteCentreX, 154 + DrawnWith(across, 3)) << "step " << i + 1;
    EXPECT_EQ(step.spriteCentreY, 96 + DrawnWith(down, 3)) << "step " << i + 1;
    // A draw of 0, 1 or 2 halves to 0, 0 or 1, so below stage 15, where the product is 0, a step
    // adds at most 1. From 15 on the product alone adds at least 1.
    uint16_t grown = DrawnWith(growth, 3) / 2 + stage + (stage / 15) * (stage / 11);
    // 600 itself passes unchanged; anything above it jumps to 800, the stage that ends the
    // explosion.
    if (grown > 600) {
      grown = 800;
    }
    EXPECT_EQ(step.stage, grown) << "step " << i + 1;
    // The sprite's size follows the new stage.
    const uint32_t t = step.stage / 4;
    EXPECT_EQ(step.spriteWidth, t * 240 / 200 + 2) << "step " << i + 1;
    EXPECT_EQ(step.spriteLastRow, t * 190 / 200 + 2) << "step " << i + 1;
    stage = step.stage;
  }
}

// Stage 600 itself still grows: the effect runs one more step at it, with
// the largest window and the most swaps, and only the step after that ends.
// From seed 7 the stage lands exactly on 600.
TEST_F(ExplosionTest, StageOfExactlySixHundredIsNotTheEnd) {
  // Must come after SetUp, whose machine start brings back the usual seed.
  platform::SetRandomSeed(7);
  Recorder recorder;
  viewer::Explode(SolidSprite(9), &recorder);
  const auto at600 = std::find_if(recorder.steps.begin(), recorder.steps.end(),
                                  [](const ExplosionStep& step) { return step.stage == 600; });
  // Guards the dereferences below in case no step lands on 600.
  ASSERT_NE(at600, recorder.steps.end());
  // 600 / 4 = 150, which gives 150 * 240 / 200 + 2 = 182 and 150 * 190 / 200 + 2 = 144, with 142.5
  // rounded down.
  EXPECT_EQ(at600->spriteWidth, 182);
  EXPECT_EQ(at600->spriteLastRow, 144);
  // Exactly two steps are left: the one that reached 600 and the one that ran at it.
  ASSERT_EQ(recorder.steps.end() - at600, 2);
  const ExplosionStep& last = recorder.steps.back();
  EXPECT_EQ(last.windowSide, 607);
  // (600 / 25) * (600 / 17) + 600 = 24 * 35 + 600.
  EXPECT_EQ(last.swaps, 1440);
  EXPECT_EQ(last.stage, 800);
}

TEST_F(ExplosionTest, EachExplosionContinuesTheRandomSequence) {
  Recorder first;
  viewer::Explode(SolidSprite(9), &first);
  const uint32_t seedAfterFirst = platform::RandomSeed();
  Recorder second;
  // No restart in between, so this explosion draws on from where the first one stopped.
  viewer::Explode(SolidSprite(9), &second);
  EXPECT_NE(platform::RandomSeed(), seedAfterFirst);
  auto stages = [](const Recorder& r) {
    std::vector<uint16_t> result;
    for (const ExplosionStep& step : r.steps) result.push_back(step.stage);
    return result;
  };
  EXPECT_EQ(second.steps.back().stage, 800);
  EXPECT_NE(stages(second), stages(first));
}

TEST_F(ExplosionTest, ScatterSwapsTheTwoPixelsItReports) {
  FillPattern();
  const std::vector<uint8_t> before(segment, segment + platform::kSegmentSize);
  Recorder recorder;
  viewer::ScatterPixels(100, 50, 40, 30, 1, &recorder);
  ASSERT_EQ(recorder.swaps.size(), 1u);
  const Swap swap = recorder.swaps[0];
  // With equal values a swap that was left out would look the same as one that was made.
  ASSERT_NE(before[swap.p], before[swap.q]);
  for (uint32_t i = 0; i < platform::kSegmentSize; ++i) {
    const uint8_t expected = i == swap.p   ? before[swap.q]
                             : i == swap.q ? before[swap.p]
                                           : before[i];
    ASSERT_EQ(segment[i], expected) << "offset " << i;
  }
}

TEST_F(ExplosionTest, ScatterOfNoSwapsDrawsNothing) {
  platform::SetRandomSeed(12345);
  Recorder recorder;
  viewer::ScatterPixels(157, 100, 8, 8, 0, &recorder);
  EXPECT_TRUE(recorder.swaps.empty());
  // An unchanged seed shows that not even a random number was drawn.
  EXPECT_EQ(platform::RandomSeed(), 12345u);
}

struct WindowCase {
  uint16_t x;
  uint16_t y;
  uint16_t size;
};

TEST_F(ExplosionTest, ScatterWindowsAtAndBeyondTheEdgesStayOnTheFrame) {
  // The top-left corner, where offset 0 is drawn often; the bottom edge,
  // where rows below the frame give offsets from 64,000 up; and the largest
  // window, whose offsets wrap round the segment.
  const std::vector<WindowCase> cases = {{0, 0, 8}, {4, 199, 8}, {319, 199, 16}, {157, 100, 607}};
  for (const WindowCase& c : cases) {
    FillPattern();
    Recorder recorder;
    viewer::ScatterPixels(c.x, c.y, c.size, c.size, 2000, &recorder);
    // Every requested swap must be made, even though many draws in these windows fall off the
    // frame.
    ASSERT_EQ(recorder.swaps.size(), 2000u);
    for (const Swap& swap : recorder.swaps) {
      ASSERT_LT(swap.p, platform::kFrameSize) << c.x << "," << c.y;
      ASSERT_LT(swap.q, platform::kFrameSize) << c.x << "," << c.y;
      ASSERT_NE(swap.q, 0) << c.x << "," << c.y;
    }
    EXPECT_TRUE(std::all_of(segment + platform::kFrameSize, segment + platform::kSegmentSize,
                            [](uint8_t b) { return b == 255; }));
  }
}

TEST_F(ExplosionTest, ScatterDrawsFromTheWholeWindowAroundItsCentreAndNoFurther) {
  struct Case {
    uint16_t x, y, width, height;
  };
  // Even and odd sizes: the window reaches size div 2 before the centre.
  for (const Case c : {Case{157, 100, 8, 8}, Case{40, 150, 7, 12}, Case{100, 60, 12, 7}}) {
    Recorder recorder;
    // 3,000 swaps give 6,000 offsets for windows of fewer than 100 pixels, enough for every edge
    // to be hit.
    viewer::ScatterPixels(c.x, c.y, c.width, c.height, 3000, &recorder);
    // The extremes start outside the frame, so the first offset replaces all four.
    int left = 320, right = -1, top = 200, bottom = -1;
    for (const Swap& swap : recorder.swaps) {
      for (const uint16_t offset : {swap.p, swap.q}) {
        left = std::min(left, offset % 320);
        right = std::max(right, offset % 320);
        top = std::min(top, offset / 320);
        bottom = std::max(bottom, offset / 320);
      }
    }
    // Width 7 around column 40 reaches from 40 - 3 = 37 to 43; width 8 around 157 from 153 to 160.
    EXPECT_EQ(left, c.x - c.width / 2);
    EXPECT_EQ(right, c.x - c.width / 2 + c.width - 1);
    EXPECT_EQ(top, c.y - c.height / 2);
    EXPECT_EQ(bottom, c.y - c.height / 2 + c.height - 1);
  }
}

TEST_F(ExplosionTest, ScatterNearTheTopLeftTakesOffsetZeroOnlyAsTheLatestDraw) {
  Recorder recorder;
  viewer::ScatterPixels(0, 0, 8, 8, 3000, &recorder);
  const auto zeroAsLatest =
      std::count_if(recorder.swaps.begin(), recorder.swaps.end(), [](Swap s) { return s.p == 0; });
  EXPECT_GT(zeroAsLatest, 0);
}

TEST_F(ExplosionTest, LargestWindowSpreadsOverTheWholeFrame) {
  Recorder recorder;
  viewer::ScatterPixels(157, 100, 607, 607, 1440, &recorder);
  std::array<int, 4> quarters{};
  for (const Swap& swap : recorder.swaps) {
    // A quarter is 16,000 bytes, or 50 rows. Offsets below 64,000 keep the index at 3 or less.
    ++quarters[swap.p / 16000];
  }
  for (const int n : quarters) {
    // An even spread would give about 360 in each quarter; 100 leaves room for chance.
    EXPECT_GT(n, 100);
  }
}

TEST_F(ExplosionTest, DrawCentredScaledPlacesTheCornerHalfTheSizeBeforeTheCentre) {
  std::fill(segment, segment + platform::kSegmentSize, uint8_t{0});
  // 160 - 149 / 2 = 86 and 100 - 122 / 2 = 39. The width is a count of columns, while 122 is the
  // number of the last row, so 123 rows are drawn.
  viewer::DrawCentredScaled(SolidSprite(7), 160, 100, 149, 122, 112, 93, 0, false);
  // Columns 86 to 234, rows 39 to 161.
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      const bool inside = x >= 86 && x <= 234 && y >= 39 && y <= 161;
      ASSERT_EQ(segment[y * 320 + x], inside ? 7 : 0) << "(" << x << ", " << y << ")";
    }
  }
}

}  // namespace
