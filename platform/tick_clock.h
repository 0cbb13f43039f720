// The game's fixed-rate clock: a deadline on the steady clock that moves on by
// exactly one period per tick, so the schedule never drifts. A tick that falls
// due while the program is blocked (a message box, a stalled window system) is
// dropped, not replayed: the schedule starts again from the moment the program
// runs again, and ticks never come in a burst.
#pragma once

#include <chrono>

namespace zorbicle::platform {

class TickClock {
 public:
  using Clock = std::chrono::steady_clock;

  explicit TickClock(Clock::duration period, Clock::time_point start = Clock::now())
      : period_(period), deadline_(start + period) {}

  Clock::time_point Deadline() const { return deadline_; }
  bool Due(Clock::time_point now) const { return now >= deadline_; }

  // Call after each tick, with the time the tick finished.
  void Advance(Clock::time_point now) {
    deadline_ += period_;
    if (deadline_ <= now) deadline_ = now + period_;
  }

 private:
  Clock::duration period_;
  Clock::time_point deadline_;
};

}  // namespace zorbicle::platform
