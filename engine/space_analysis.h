// How the computer players judge the arena: a copy of it with a wall all
// round, the cells each head reaches before any other (its territory), and
// the part of a head's space it can really fill in one run, since a cut cell
// splits a space into chambers and a head that enters one never comes back.
//
// Pure functions of the board and the heads. A SpaceAnalyser holds only
// scratch memory; each computer player owns one, so players may think on
// different threads.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "engine/model.h"

namespace zorbicle::ai {

// The arena with one ring of wall cells around it, row after row: arena cell
// (X, Y) is board cell X + Y * kBoardWidth, and every step off the arena
// lands on a wall.
inline constexpr int kBoardWidth = kArenaColumns + 2;
inline constexpr int kBoardHeight = kArenaRows + 2;
inline constexpr int kBoardCells = kBoardWidth * kBoardHeight;

using Cell = std::int16_t;

constexpr Cell CellAt(int x, int y) { return static_cast<Cell>(x + y * kBoardWidth); }
constexpr int ColumnOf(Cell c) { return c % kBoardWidth; }
constexpr int RowOf(Cell c) { return c / kBoardWidth; }

// The board step of each heading, indexed by its digit (1 up .. 4 left).
inline constexpr std::array<int, 5> kStep{0, -kBoardWidth, 1, kBoardWidth, -1};

using zorbicle::kHeadings;
using zorbicle::Opposite;

class Board {
 public:
  Board();  // an empty arena inside its wall
  static Board FromArena(const ArenaGrid& arena);

  bool Free(Cell c) const { return taken_[static_cast<std::size_t>(c)] == 0; }
  void Take(Cell c) { taken_[static_cast<std::size_t>(c)] = 1; }
  void Release(Cell c) { taken_[static_cast<std::size_t>(c)] = 0; }
  int FreeNeighbours(Cell c) const;
  // One byte a cell, 0 when free, row after row.
  const std::uint8_t* Cells() const { return taken_.data(); }

 private:
  std::array<std::uint8_t, kBoardCells> taken_{};
};

// The split of the free cells between the heads: each free cell belongs to
// the head that can reach it in the fewest moves, or to nobody when two or
// more heads tie for it.
struct Territory {
  std::array<int, kMaxPlayers> cells{};  // by head index, as the heads were given
  // Heads whose spaces are joined share a group number, a head joining the
  // cells on all its sides. A head alone in its group is sealed off from the
  // others for good.
  std::array<std::uint8_t, kMaxPlayers> group{};
  bool Touching(int a, int b) const { return group[a] == group[b]; }
};

class SpaceAnalyser {
 public:
  SpaceAnalyser();

  // Territory of each head (heads are taken cells; up to four of them).
  // With `lowerKeepsTies`, a cell two heads reach as soon belongs to the
  // head given first instead of to nobody: given in player order, that is
  // the lower number, which keeps a cell both enter on one tick, so the
  // other cannot take it without dying.
  Territory SplitTerritory(const Board& board, std::span<const Cell> heads,
                           bool lowerKeepsTies = false);

  // The cells a head at `head` can fill in one run through its space, estimated
  // chamber by chamber: a chamber entered through a cut cell is the last one
  // the run can use from there, and a run alternates between the two colours
  // of a chessboard, which caps what it fills of a chamber with more of one.
  int UsableSpace(const Board& board, Cell head);

  // The territory of head index `owner` that it can really use: its cells
  // chamber by chamber, where a chamber entered through a cut cell of the
  // territory adds only the best of the chambers behind it. Call it right
  // after the SplitTerritory that gave the territory.
  int UsableTerritory(const Board& board, Cell head, int owner);

  // What the territory of head index `owner` is worth to it, in quarter
  // cells: four for each cell one run can fill (chamber by chamber, with the
  // chessboard's colours, as UsableSpace counts) and one for each free edge
  // between cells of the chambers that run goes through, so that open ground
  // counts for more than the same cells strung out in one-wide corridors,
  // where a head can be shut in. Call it right after the SplitTerritory
  // that gave the territory; calls for several heads may follow one split.
  int TerritoryWorth(const Board& board, Cell head, int owner);

  // TerritoryWorth for head index `owner`, and a note of the cells of its
  // territory that its best run leaves unused: the other branch where the
  // run must choose between two, pockets off its way. Call it right after
  // the SplitTerritory that gave the territory.
  int TerritoryWorthMarkingRun(const Board& board, Cell head, int owner);

  // TerritoryWorth for head index `owner`, its territory taken with the
  // cells that TerritoryWorthMarkingRun for head index `leaver` left unused:
  // ground a rival's run has no use for is ground this head may still take,
  // where it can reach it. Call it after that, on the same split.
  int TerritoryWorthWithLeftOver(const Board& board, Cell head, int owner, int leaver);

  // What the space a head at `head` can reach is worth to it, counted as
  // TerritoryWorth counts a territory: for a head sealed off, weighed alike
  // with the territories of heads that still share space.
  int SpaceWorth(const Board& board, Cell head);

  // SpaceWorth and UsableSpace of the same head from one search: what a
  // sealed head's space is worth and the cells one run can fill of it. It
  // counts the work of the two calls it stands for, so that a search's moves
  // do not depend on which of the two ways asked.
  struct SealedSpace {
    int worth = 0;
    int run = 0;
  };
  SealedSpace SpaceWorthAndRun(const Board& board, Cell head);

  // Free cells reachable from `from`, counting no further than `limit`. It
  // forgets the last split.
  int Reachable(const Board& board, Cell from, int limit);

  // Cells looked at since construction: searches measure their effort in it,
  // so a budget gives the same moves on any machine.
  std::int64_t Work() const { return work_; }

 private:
  std::int64_t work_ = 0;
  // The split's marks: 0 free and not reached, 1 taken, 2 reached. A reached
  // cell's owner byte holds the head index that reached it first, with
  // kTied set when another head got there as soon.
  std::array<std::uint8_t, kBoardCells> reached_{};
  std::array<std::uint8_t, kBoardCells> owner_{};
  std::array<std::uint16_t, kBoardCells> distance_{};
  // The depth-first search's marks: 0 closed, 1 open, 2 visited.
  std::array<std::uint8_t, kBoardCells> open_{};
  std::array<std::int16_t, kBoardCells> order_{};   // discovery order
  std::array<std::int16_t, kBoardCells> low_{};     // of the cells on the stack below the top
  std::array<std::uint8_t, kBoardCells> ends_{};    // free edges out of each visited cell
  std::array<std::int32_t, kBoardCells> beyond_{};  // best run in chambers hanging off a cell
  std::array<Cell, kBoardCells> queue_{};
  std::array<Cell, kBoardCells> chamberCells_{};
  struct Frame {
    Cell cell;
    std::int8_t next;
  };
  std::array<Frame, kBoardCells> frames_{};
  std::array<std::int32_t, kBoardCells> beyondRun_{};  // beyond_ in cells, beside a worth
  // The chambers of a marking search: each one's cells (a range of
  // members_), the cell through which its best run leaves it, and for each
  // cut cell the chamber its best run goes on into.
  struct Chamber {
    std::int16_t first;
    std::int16_t end;
    Cell onward;
  };
  std::array<Chamber, kBoardCells> chambers_{};
  std::array<Cell, kBoardCells> members_{};
  std::array<std::int16_t, kBoardCells> bestChamber_{};
  // The split a cell's territory was marked on, for a cell on its head's
  // best run.
  std::array<std::uint16_t, kBoardCells> used_{};
  std::uint16_t split_ = 0;

  // What a chamber adds: the cells a run alternating colours can fill, all
  // its cells, or its run in quarter cells with its free edges; or the last
  // with the first beside it (in beyondRun_); or the worth, keeping the
  // chambers to mark the best run by.
  enum class Count { kRun, kCells, kWorth, kWorthAndRun, kWorthMarking };
  void OpenFree(const Board& board);  // every free cell
  void OpenTerritory(const Board& board, int owner);
  int Chambers(Cell root, Count count);
};

}  // namespace zorbicle::ai
