// What one machine shows of a networked game. The ticks run in lockstep
// only once every machine's part of them is in, a few ticks after the keys
// were pressed; the screen does not wait for that. It shows the agreed game
// carried on through every tick this machine has put its own part together
// for, with the parts already in and, for the others not yet in, nothing:
// heads go straight on. A turn on this keyboard shows at the next tick. When
// another machine's part turns out to hold something, the ticks since the
// agreed game are played again from it, and the arena is drawn anew.
//
// The agreed game alone is what is recorded, told and hashed; what is shown
// always comes back to it.
//
// Callers: the network screen, after each step of the session.
#pragma once

#include <cstdint>
#include <map>
#include <optional>

#include "engine/match.h"
#include "net/lockstep.h"

namespace zorbicle::net {

class Prediction {
 public:
  enum class Change {
    kNone,     // nothing new to show
    kOneTick,  // the game shown went on by one tick: its log tells what changed
    kWhole,    // played again or several ticks on: draw it anew
  };

  // The agreed match has just run `tick` with `frame`.
  void Ran(std::uint32_t tick, const Frame& frame);
  // Brings what is shown up to the session's last own tick.
  Change Update(const Match& agreed, const Session& session);

  // Null until the first update.
  const Match* Shown() const { return shown_ ? &*shown_ : nullptr; }
  // The tick shown, and how many times the ticks were played again.
  std::uint32_t ShownTick() const { return shownTick_; }
  int Replays() const { return replays_; }

 private:
  std::optional<Match> shown_;
  std::uint32_t shownTick_ = 0;
  std::map<std::uint32_t, Frame> assumed_;  // the frame each tick shown was run with
  bool wrong_ = false;                      // a tick ran with another frame than assumed
  int replays_ = 0;
};

}  // namespace zorbicle::net
