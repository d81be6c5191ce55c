/*
 * Checks the ring that holds mouse presses until the event loop takes them. Remove gives back the
 * oldest first, and an Append to a full ring drops the oldest to make room. The positions run from
 * 0 to 9, yet nine events are the most it holds, since equal head and tail mean empty.
 */
#include <gtest/gtest.h>

#include <vector>

#include "toolkit/mouse_event_ring.h"

namespace {

using toolkit::MouseEvent;
using toolkit::MouseEventRing;

// Column and row differ for each press and from each other, so a mixed-up event or swapped fields
// would show.
MouseEvent Press(uint16_t n) { return MouseEvent{1, static_cast<uint16_t>(2 * n), n}; }

// Besides listing the rows in order, this empties the ring, which some tests use just to move the
// tail up to the head.
std::vector<uint16_t> Drain(MouseEventRing& ring) {
  std::vector<uint16_t> rows;
  MouseEvent event;
  while (ring.Remove(event)) rows.push_back(event.y);
  return rows;
}

TEST(MouseEventRing, TenPressesKeepTheLastNine) {
  MouseEventRing ring;
  for (uint16_t n = 1; n <= 10; ++n) ring.Append(Press(n));
  EXPECT_EQ(Drain(ring), (std::vector<uint16_t>{2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

TEST(MouseEventRing, NinePressesComeBackInOrderThenNothing) {
  MouseEventRing ring;
  for (uint16_t n = 1; n <= 9; ++n) ring.Append(Press(n));
  MouseEvent event;
  for (uint16_t n = 1; n <= 9; ++n) {
    ASSERT_TRUE(ring.Remove(event));
    EXPECT_EQ(event.buttons, 1);
    EXPECT_EQ(event.x, 2 * n);
    EXPECT_EQ(event.y, n);
  }
  EXPECT_FALSE(ring.Remove(event));
}

TEST(MouseEventRing, EmptyRingLeavesTheOutputAlone) {
  MouseEventRing ring;
  MouseEvent event{7, 8, 9};
  EXPECT_FALSE(ring.Remove(event));
  EXPECT_EQ(event.buttons, 7);
  EXPECT_EQ(event.x, 8);
  EXPECT_EQ(event.y, 9);
}

TEST(MouseEventRing, WrapsFromTheLastSlotToTheFirst) {
  MouseEventRing ring;
  for (uint16_t n = 1; n <= 9; ++n) ring.Append(Press(n));
  // Nine events in and out leave both positions at 9, the last slot, with the ring empty.
  Drain(ring);
  ASSERT_EQ(ring.Head(), 9);
  ASSERT_EQ(ring.Tail(), 9);

  ring.Append(Press(42));
  EXPECT_EQ(ring.Head(), 0);
  EXPECT_EQ(Drain(ring), (std::vector<uint16_t>{42}));
}

// The first five events move head and tail to 5, so the next twelve cross the end of the slots.
// Twelve are three too many for nine places, which costs 1, 2 and 3.
TEST(MouseEventRing, OverflowAfterWrapStillDropsOnlyTheOldest) {
  MouseEventRing ring;
  for (uint16_t n = 1; n <= 5; ++n) ring.Append(Press(n));
  Drain(ring);
  for (uint16_t n = 1; n <= 12; ++n) ring.Append(Press(n));
  EXPECT_EQ(Drain(ring), (std::vector<uint16_t>{4, 5, 6, 7, 8, 9, 10, 11, 12}));
}

}  // namespace
