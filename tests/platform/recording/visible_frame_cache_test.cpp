// The picture kept from one present to the next: composed at the first
// call whatever the machine shows, and again only after a change.
#include "platform/recording/visible_frame_cache.h"

#include <cstring>
#include <vector>

#include "platform/pc/display.h"
#include "platform/recording/frame_output.h"
#include "tests/platform/platform_test_support.h"

namespace {

using namespace platform;

class VisibleFrameCacheTest : public platform_test::MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    platform_test::StartHeadless();
    SetVideoMode(VideoMode::Graphics);
  }

  static std::vector<uint32_t> Composed() {
    std::vector<uint32_t> pixels(kFrameSize);
    detail::ComposeVisibleFrame(pixels.data());
    return pixels;
  }
};

// A first frame all of colour 0, every colour black: nothing to compare it
// with yet, so it is composed and counts as changed.
TEST_F(VisibleFrameCacheTest, TheFirstFrameIsComposedEvenWhenAllIsZero) {
  for (uint16_t i = 0; i < 256; ++i) WriteColour(static_cast<uint8_t>(i), 0, 0, 0);
  std::memset(VideoSegment(), 0, kFrameSize);
  detail::VisibleFrameCache cache;
  bool changed = false;
  const uint32_t* pixels = cache.Current(changed);
  EXPECT_TRUE(changed);
  EXPECT_EQ(std::vector<uint32_t>(pixels, pixels + kFrameSize), Composed());

  cache.Current(changed);
  EXPECT_FALSE(changed);
  VideoSegment()[100] = 7;
  pixels = cache.Current(changed);
  EXPECT_TRUE(changed);
  EXPECT_EQ(std::vector<uint32_t>(pixels, pixels + kFrameSize), Composed());
}

}  // namespace
