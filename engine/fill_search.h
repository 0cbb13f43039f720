// A head sealed off from every rival has one thing left to do: make the
// longest run through its space. In a small space the run is searched cell
// by cell, depth first: first to the cells that leave the most behind them
// and, of those, to the ones with the fewest ways on, which would be cut off
// otherwise; then the search backs up from the run's end and tries the other
// ways, leaving out those that cannot beat the best run so far by a count of
// what is left behind them (the cells still reached, their colours on the
// chessboard, the dead ends among them). A run is kept only when nothing can
// beat it: every way was tried, or it fills all the caller's estimate
// promised. Kept, it is followed to its end without another search; a search
// cut short by its budget proves nothing and leaves the move to the caller.
//
// The look ahead calls it for a sealed-off head. Work is counted in cells
// looked at, as the look ahead counts it, so a position gives the same run on
// any machine.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/space_analysis.h"

namespace zorbicle::ai {

class FillSearch {
 public:
  struct Run {
    Heading first;  // the move that starts it
    int length;     // the cells it fills
  };

  // The longest run from `head`, which faces `direction` and never turns
  // back, through the free cells it reaches: none when they number more than
  // `maxCells`, when no cell is free ahead or to the sides, or when `budget`
  // cells of work ran out before every way was tried and before a run filled
  // the cells `enough` gives, asked only when a search is to be made.
  std::optional<Run> Longest(const Board& board, Cell head, Heading direction, int maxCells,
                             const std::function<int()>& enough, std::int64_t budget);

  // Forgets the run kept from earlier decisions.
  void Forget() { plan_.clear(); }

 private:
  using Node = std::int16_t;  // a cell of the space, numbered from the head's 0
  static constexpr Node kNone = -1;

  bool Gather(const Board& board, Cell head, int maxCells);
  int Bound(Node from);
  int FreeWays(Node n) const;
  void Dive(Node at, int depth);

  // The space: its cells, each one's neighbours in it, taken or not.
  int count_ = 0;
  std::array<Node, kBoardCells> node_{};  // by board cell; kNone outside the space
  std::array<Cell, kBoardCells> cell_{};
  std::array<std::array<Node, 4>, kBoardCells> next_{};
  std::array<std::uint8_t, kBoardCells> taken_{};
  std::array<std::uint16_t, kBoardCells> seen_{};  // marks of the count of what is left
  std::uint16_t stamp_ = 0;
  std::array<Node, kBoardCells> queue_{};

  std::vector<Node> path_;
  std::vector<Node> best_;
  std::vector<Cell> plan_;  // the best run there is, found earlier, from its head on
  Node behind_ = kNone;     // the cell behind the head, if free
  int enough_ = 0;
  std::int64_t work_ = 0;
  std::int64_t budget_ = 0;
  bool done_ = false;  // a run fills `enough`
  bool cut_ = false;   // the search ran out of work
};

}  // namespace zorbicle::ai
