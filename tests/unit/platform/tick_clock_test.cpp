// The fixed-rate clock: one period per tick without drift, and missed ticks
// dropped after a block rather than delivered in a burst.
#include "platform/tick_clock.h"

#include <gtest/gtest.h>

#include <chrono>

namespace zorbicle::platform {
namespace {

using namespace std::chrono_literals;
using Clock = TickClock::Clock;

constexpr auto kPeriod = std::chrono::milliseconds(50);
const Clock::time_point kStart{std::chrono::seconds(1000)};

TEST(TickClock, FirstTickIsDueOnePeriodAfterTheStart) {
  const TickClock clock(kPeriod, kStart);
  EXPECT_EQ(clock.Deadline(), kStart + kPeriod);
  EXPECT_FALSE(clock.Due(kStart + kPeriod - 1ns));
  EXPECT_TRUE(clock.Due(kStart + kPeriod));
}

// Each tick finishes 1 ms after its deadline; the lateness never adds up.
TEST(TickClock, SteadyScheduleDoesNotDrift) {
  TickClock clock(kPeriod, kStart);
  for (int tick = 1; tick <= 1000; ++tick) {
    ASSERT_EQ(clock.Deadline(), kStart + tick * kPeriod) << "tick " << tick;
    clock.Advance(clock.Deadline() + 1ms);
  }
  EXPECT_EQ(clock.Deadline(), kStart + 1001 * kPeriod);
}

// However late a tick finishes, the next deadline is ahead of it and at most
// one period away; within the period the schedule is kept.
TEST(TickClock, NextDeadlineIsNeverInThePast) {
  for (const auto late : {0ms, 1ms, 49ms, 50ms, 51ms, 120ms, 500ms, 10000ms}) {
    SCOPED_TRACE(late.count());
    TickClock clock(kPeriod, kStart);
    const auto due = clock.Deadline();
    const auto finished = due + late;
    clock.Advance(finished);
    EXPECT_GT(clock.Deadline(), finished);
    EXPECT_LE(clock.Deadline(), finished + kPeriod);
    if (late < kPeriod) {
      EXPECT_EQ(clock.Deadline(), due + kPeriod);
    }
  }
}

// A block of 520 ms (a message box) costs the ticks it covered: one tick runs
// when it ends and the schedule starts again from there, a period later, not
// on the old schedule's next step.
TEST(TickClock, LongBlockDropsTheMissedTicks) {
  TickClock clock(kPeriod, kStart);
  const auto blockEnds = clock.Deadline() + 520ms;
  ASSERT_TRUE(clock.Due(blockEnds));
  clock.Advance(blockEnds);
  EXPECT_FALSE(clock.Due(blockEnds)) << "a burst of missed ticks";
  EXPECT_EQ(clock.Deadline(), blockEnds + kPeriod);
  clock.Advance(clock.Deadline() + 2ms);
  EXPECT_EQ(clock.Deadline(), blockEnds + 2 * kPeriod);
}

}  // namespace
}  // namespace zorbicle::platform
