// The credits marquee: 4 px left a tick, back to the strip's right end once
// the line has wholly left it on the left.
#include <gtest/gtest.h>

#include "display/layout.h"

namespace zorbicle::display {
namespace {

constexpr int kStrip = 662;

// A 573-px line starting just beyond the right end: 658, 654, ..., -570,
// then -574 is past -573 and the line is back at 662, on every 309th tick.
TEST(ScrollCredits, LineOf573PixelsComesBackEvery309thTick) {
  int left = kStrip;
  for (int tick = 1; tick <= 3 * 309; ++tick) {
    left = NextCreditsLeft(left, 573, kStrip);
    const int sinceBack = tick % 309;
    ASSERT_EQ(left, sinceBack == 0 ? kStrip : kStrip - 4 * sinceBack) << "tick " << tick;
  }
}

struct Step {
  int left, width, next;
};

// Only a line wholly past the left end goes back; one whose left edge lands
// exactly on minus its width still touches the strip and stays a tick more.
TEST(ScrollCredits, GoesBackOnlyOnceWhollyPastTheLeftEnd) {
  const Step steps[] = {
      {-565, 573, -569},   {-569, 573, -573},               // exactly minus the width: stays
      {-573, 573, kStrip}, {-570, 573, kStrip},             // -574
      {-96, 100, -100},    {-100, 100, kStrip}, {4, 0, 0},  // an empty line stands at 0 one tick
      {0, 0, kStrip},      {kStrip, 573, 658},
  };
  for (const Step& s : steps) {
    EXPECT_EQ(NextCreditsLeft(s.left, s.width, kStrip), s.next)
        << "from " << s.left << ", width " << s.width;
  }
}

// The width is read afresh every tick: a longer text stays on longer.
TEST(ScrollCredits, WidthFollowsTheText) {
  EXPECT_EQ(NextCreditsLeft(-600, 573, kStrip), kStrip);
  EXPECT_EQ(NextCreditsLeft(-600, 700, kStrip), -604);
}

}  // namespace
}  // namespace zorbicle::display
