// A reference opponent for the tournament, written from the published method
// of the strongest program of the 2010 light-cycle AI contest:
//   - while the heads share space: alpha-beta over simultaneous moves (our
//     move, then the rival's answer knowing it, then the tick's collision
//     rules), deepened one tick at a time until the think budget is spent;
//   - a position judged by territory: the cells each head reaches first,
//     weighted by the free edges between them, counted through the chamber
//     tree of the territory (a chamber behind a cut cell adds only the best
//     of the chambers hanging off it);
//   - once sealed off: a space-filling search over its own moves that judges
//     what is left by chambers and the chessboard colours, hugging walls on
//     a tie (the move that removes the fewest edges).
// Played with this game's exact collision rules (the lower number wins a
// meeting on one empty cell). The budget is the thread's own CPU time, so a
// busy machine does not starve it; the decisions therefore depend on timing
// and are not repeatable round for round. A steady reference counts
// positions instead: it stops after as many as its think time reached on
// average at that many free cells, and plays the same moves every time.
//
// Not part of the game: it lives in bench/ and only the tournament uses it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "engine/model.h"

namespace zorbicle::reference {

class ReferencePlayer {
 public:
  // `player` 1..4; `budgetMs` the think time a move while the heads share
  // space, `aloneBudgetMs` once sealed off.
  ReferencePlayer(int player, double budgetMs, double aloneBudgetMs);

  // Positions a decision may look at, by free cells (a step every
  // kFreeCellsPerStep), shared and sealed off: the search stops there
  // instead of at the think time.
  static constexpr int kFreeCellsPerStep = 250;
  static constexpr std::size_t kPositionSteps = 20;
  using PositionLimits = std::array<int, kPositionSteps>;
  void StopAfterPositions(const PositionLimits& shared, const PositionLimits& alone);

  std::optional<Heading> Decide(const GameModel& model);

  // The depth the last shared-space decision completed, in ticks.
  int LastDepth() const { return lastDepth_; }

  static constexpr int kWidth = kArenaColumns + 2;
  static constexpr int kHeight = kArenaRows + 2;
  static constexpr int kCells = kWidth * kHeight;

 private:
  int Max(int depth, int ply, int alpha, int beta);
  int Min(int ourMove, int depth, int ply, int alpha, int beta);
  int Evaluate();
  // Territory value of `owner` (0 us, 1 rival) after Split().
  int TerritoryValue(int owner);
  // One run's cells through the space reachable from `head` (chambers, colours).
  int FillEstimate(int head);
  // Returns true when the two heads still share space.
  bool Split();
  int Fill(int depth);
  std::optional<Heading> ChooseAlone();
  std::optional<Heading> ChooseShared();
  bool OutOfTime();

  // Depth-first chamber sum over cells whose mark_ equals `open`.
  enum class Count { kWeighted, kRun };
  int Chambers(int root, const std::uint8_t* cells, std::uint8_t open, Count count);

  int player_;
  double budgetUs_;
  double aloneBudgetUs_;
  double deadline_ = 0;
  bool aborted_ = false;
  bool mayAbort_ = false;
  int nodes_ = 0;
  bool steady_ = false;
  PositionLimits sharedLimits_{};
  PositionLimits aloneLimits_{};
  int nodeLimit_ = 0;  // while steady
  int lastDepth_ = 0;

  std::array<std::uint8_t, kCells> taken_{};
  std::array<int, 2> head_{};    // ours, the rival's
  std::array<int, 2> number_{};  // player numbers, for meetings on one cell
  std::array<int, 2> heading_{};

  // Scratch for the flood fills.
  std::array<std::uint8_t, kCells> mark_{};
  std::array<std::uint16_t, kCells> distance_{};
  std::array<std::uint16_t, kCells> rivalDistance_{};
  std::array<std::uint32_t, kCells> seen_{};
  std::uint32_t stamp_ = 0;
  std::array<std::int16_t, kCells> queue_{};
  std::array<std::int16_t, kCells> order_{};
  std::array<std::int16_t, kCells> low_{};
  std::array<std::int32_t, kCells> beyond_{};
  std::array<std::int16_t, kCells> stack_{};
  std::array<std::int16_t, kCells> frameCell_{};
  std::array<std::int8_t, kCells> frameNext_{};
};

}  // namespace zorbicle::reference
