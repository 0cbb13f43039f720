// A computer player: steers one player's head as a person at the keyboard
// would, from what a person sees.
//
// Callers: whoever hands a player to the computer (the input map in the game,
// the tournament in bench/) creates one ComputerPlayer per such player, calls
// Decide() once after every tick with the model as the tick left it, and
// turns its answer into that player's own steering key-down before the next
// tick. Reset() is called when a round starts, or when the player is handed to
// the computer in the middle of one.
//
// Fair by construction: Decide() reads the arena, the players' heads,
// headings and Dead flags, PlayerCount and State, never a KeyQueue, and
// changes nothing. It asks for at most one turn per tick, never the reversal
// of the present heading (the tick would refuse it).
//
// Deterministic: chance enters only in tie-breaks and in the easy player's
// slips, drawn from the seed, and the effort of a decision is counted in
// work done, never in time; a game replays move for move from the same
// seeds on any machine. No shared state: computer players may think on
// different threads, each on its own.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/model.h"
#include "engine/skill.h"

namespace zorbicle {

class ComputerPlayer {
 public:
  // `player` is the player number, 1..4.
  ComputerPlayer(int player, Skill skill, std::uint64_t seed);
  ~ComputerPlayer();
  ComputerPlayer(ComputerPlayer&&) noexcept;
  ComputerPlayer& operator=(ComputerPlayer&&) noexcept;
  // A copy decides exactly as this one would, from here on: a game shown
  // ahead of its agreed ticks plays its computer players from copies.
  ComputerPlayer(const ComputerPlayer& other);
  ComputerPlayer& operator=(const ComputerPlayer& other);

  // The heading to ask for now, to be queued before the next tick so that the
  // tick's steering takes it; nothing when the present heading is the one
  // wanted, when no round is being played or when this player's head is dead
  // or out of the game.
  std::optional<Heading> Decide(const GameModel& model);

  // A round has started: forget what was kept from the last one.
  void Reset();

  // The hard player's work a decision, in cells looked at, instead of its
  // own: benchmarks set it to meet an opponent at a given think time.
  void SetWorkBudget(std::int64_t cells);

  // What the hard or normal player's last decision expected of its best
  // move, in its look ahead's units (a lead in quarter cells for hard); 0
  // before any. For the benchmarks' reports.
  int LastValue() const;

  int Player() const { return player_; }
  Skill Level() const { return skill_; }

 private:
  struct Mind;

  int player_;
  Skill skill_;
  std::unique_ptr<Mind> mind_;
};

}  // namespace zorbicle
