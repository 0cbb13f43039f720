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

#include <array>
#include <cstdint>
#include <functional>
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

  // The agreed match has just run `tick` with `frame`. True when the tick
  // came out with happenings the screen did not show for it (another
  // machine started a round, say): they are news to tell now.
  bool Ran(std::uint32_t tick, const Frame& frame, const Match& agreed);
  // Brings what is shown up to the session's last own tick. `news` hears of
  // each tick shown, as it runs, whose happenings (a round starting, turns,
  // crashes, a round over, the game's state) were not shown for that tick
  // before: every tick the first time, a tick played again only where it
  // came out otherwise.
  using TickShown = std::function<void(const Match& shown)>;
  Change Update(const Match& agreed, const Session& session, const TickShown& news = {});

  // Null until the first update.
  const Match* Shown() const { return shown_ ? &*shown_ : nullptr; }
  // The tick shown, and how many times the ticks were played again.
  std::uint32_t ShownTick() const { return shownTick_; }
  int Replays() const { return replays_; }

 private:
  std::optional<Match> shown_;
  std::uint32_t shownTick_ = 0;
  std::map<std::uint32_t, Frame> assumed_;  // the frame each tick shown was run with
  // What each tick not yet agreed showed happening, and the state it left
  // the game in (the engine's hum follows it).
  struct Happenings {
    GameState state = GameState::Idle;
    bool roundStarted = false, roundOver = false;
    std::array<bool, kMaxPlayers> turned{}, crashed{};
    friend bool operator==(const Happenings&, const Happenings&) = default;
  };
  static Happenings HappeningsOf(const Match& match);
  std::map<std::uint32_t, Happenings> told_;
  bool wrong_ = false;  // a tick ran with another frame than assumed
  int replays_ = 0;
};

}  // namespace zorbicle::net
