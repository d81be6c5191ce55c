// The shared pseudo-random source, checked against its definition: the seed
// becomes seed x 134775813 + 1 modulo 2^32, then the result is
// (seed x n) div 2^32.
#include "platform/pc/random.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/machine/machine.h"

namespace {

// An independent model of the generator. It keeps its own seed, so it must be stepped once for
// each call to Random.
struct Definition {
  uint32_t seed = 0;
  uint16_t Next(uint16_t n) {
    // The product needs 64 bits; the cast back to 32 is the modulo 2^32.
    seed = static_cast<uint32_t>(uint64_t{seed} * 134775813u + 1u);
    return static_cast<uint16_t>((uint64_t{seed} * n) >> 32);
  }
};

class RandomTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::ResetMachine(); }
};

TEST_F(RandomTest, StartsFromSeedZero) {
  EXPECT_EQ(platform::RandomSeed(), 0u);
  EXPECT_EQ(platform::Random(1000), 0);  // seed 1
  EXPECT_EQ(platform::RandomSeed(), 1u);
  // 134775814 x 1000 / 2^32 is 31.38, cut to 31.
  EXPECT_EQ(platform::Random(1000), 31);  // seed 134775814
  EXPECT_EQ(platform::RandomSeed(), 134775814u);
}

TEST_F(RandomTest, FollowsTheDefinitionForEveryKindOfRange) {
  const std::vector<uint16_t> ranges = {0, 1, 2, 3, 8, 100, 300, 607, 32768, 65535};
  Definition definition;
  for (int i = 0; i < 20000; ++i) {
    // Cycling through the ranges mixes them in one seed sequence.
    const uint16_t n = ranges[i % ranges.size()];
    const uint16_t expected = definition.Next(n);
    ASSERT_EQ(platform::Random(n), expected) << "call " << i << " with n " << n;
    ASSERT_EQ(platform::RandomSeed(), definition.seed);
    // A range of 0 gives 0, which is not below n, so the bound is checked for the others.
    if (n > 0) {
      ASSERT_LT(expected, n);
    }
  }
}

TEST_F(RandomTest, ZeroRangeStillAdvancesTheSeed) {
  platform::SetRandomSeed(0xFFFFFFFFu);
  EXPECT_EQ(platform::Random(0), 0);
  EXPECT_EQ(platform::RandomSeed(), static_cast<uint32_t>(0xFFFFFFFFull * 134775813u + 1u));
}

}  // namespace
