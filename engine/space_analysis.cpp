// Flood fills over the board: the territory split by breadth-first search from
// every head at once, and the usable space by one depth-first search that
// finds the cut cells (Tarjan's low-link) and sums the chambers behind them.
#include "engine/space_analysis.h"

#include <algorithm>
#include <limits>

namespace zorbicle::ai {

namespace {

constexpr std::uint8_t kTied = 0x80;
constexpr std::uint8_t kFirst = 0x03;

constexpr std::size_t At(int c) { return static_cast<std::size_t>(c); }

// The colour of each cell on a chessboard laid over the arena: every move
// changes it.
constexpr std::array<std::uint8_t, kBoardCells> kColour = [] {
  std::array<std::uint8_t, kBoardCells> colour{};
  for (int c = 0; c < kBoardCells; ++c)
    colour[At(c)] = static_cast<std::uint8_t>((c % kBoardWidth + c / kBoardWidth) & 1);
  return colour;
}();

constexpr std::array<int, 4> kSteps{-kBoardWidth, 1, kBoardWidth, -1};

// What a pass over the whole board costs, in cells looked at: late in a round,
// when few cells are left, the passes cost more than the searches.
constexpr int kBoardPass = kBoardCells / 4;

}  // namespace

Board::Board() {
  for (int x = 0; x < kBoardWidth; ++x) {
    for (int y = 0; y < kBoardHeight; ++y) {
      if (!ArenaGrid::Contains(x, y)) Take(CellAt(x, y));
    }
  }
}

Board Board::FromArena(const ArenaGrid& arena) {
  Board board;
  for (int x = 1; x <= kArenaColumns; ++x) {
    for (int y = 1; y <= kArenaRows; ++y) {
      if (arena(x, y) != 0) board.Take(CellAt(x, y));
    }
  }
  return board;
}

int Board::FreeNeighbours(Cell c) const {
  int free = 0;
  for (int step : kSteps) free += Free(static_cast<Cell>(c + step)) ? 1 : 0;
  return free;
}

SpaceAnalyser::SpaceAnalyser() = default;

Territory SpaceAnalyser::SplitTerritory(const Board& board, std::span<const Cell> heads,
                                        bool lowerKeepsTies) {
  // Which heads can reach each other: a union-find over at most four heads.
  std::array<std::uint8_t, kMaxPlayers> parent{0, 1, 2, 3};
  const auto find = [&parent](std::uint8_t a) {
    while (parent[a] != a) a = parent[a];
    return a;
  };
  const auto unite = [&](std::uint8_t a, std::uint8_t b) {
    a = find(a);
    b = find(b);
    if (a != b) parent[std::max(a, b)] = std::min(a, b);
  };

  std::copy(board.Cells(), board.Cells() + kBoardCells, reached_.begin());
  // A new split: the runs marked on the last one no longer count.
  if (++split_ == 0) {
    std::fill(used_.begin(), used_.end(), std::uint16_t{0});
    split_ = 1;
  }
  int head = 0;
  int tail = 0;
  const std::size_t headCount = std::min<std::size_t>(heads.size(), kMaxPlayers);
  for (std::size_t i = 0; i < headCount; ++i) {
    const std::size_t c = At(heads[i]);
    reached_[c] = 2;
    owner_[c] = static_cast<std::uint8_t>(i);
    distance_[c] = 0;
    queue_[At(tail++)] = heads[i];
  }
  Territory territory;
  while (head < tail) {
    const Cell c = queue_[At(head++)];
    const std::uint8_t owner = owner_[At(c)];
    const std::uint16_t distance = static_cast<std::uint16_t>(distance_[At(c)] + 1);
    // Every cell at the same distance has been reached before this one is
    // taken from the queue, so its owner is settled by now.
    if (distance > 1 && (owner & kTied) == 0) ++territory.cells[owner];
    for (int step : kSteps) {
      const std::size_t n = At(c + step);
      const std::uint8_t mark = reached_[n];
      if (mark == 0) {
        reached_[n] = 2;
        owner_[n] = owner;
        distance_[n] = distance;
        queue_[At(tail++)] = static_cast<Cell>(n);
      } else if (mark == 2 && owner_[n] != owner) [[unlikely]] {
        // Another head's cell: only along the borders between territories.
        if ((owner_[n] & kFirst) != (owner & kFirst)) {
          unite(owner_[n] & kFirst, owner & kFirst);
        }
        if (distance_[n] != distance) continue;
        if (!lowerKeepsTies) {
          owner_[n] |= kTied;
        } else if ((owner & kFirst) < (owner_[n] & kFirst)) {
          // Not yet taken from the queue: its owner can still change.
          owner_[n] = owner;
        }
      }
    }
  }
  work_ += tail + kBoardPass;
  for (std::size_t i = 0; i < headCount; ++i) {
    territory.group[i] = find(static_cast<std::uint8_t>(i));
  }
  return territory;
}

void SpaceAnalyser::OpenFree(const Board& board) {
  const std::uint8_t* taken = board.Cells();
  for (std::size_t c = 0; c < At(kBoardCells); ++c) open_[c] = taken[c] ^ 1;
  work_ += kBoardPass;
}

int SpaceAnalyser::UsableSpace(const Board& board, Cell head) {
  OpenFree(board);
  return Chambers(head, Count::kRun);
}

int SpaceAnalyser::SpaceWorth(const Board& board, Cell head) {
  OpenFree(board);
  return Chambers(head, Count::kWorth);
}

SpaceAnalyser::SealedSpace SpaceAnalyser::SpaceWorthAndRun(const Board& board, Cell head) {
  OpenFree(board);
  work_ += kBoardPass;  // as for the second of the two searches it stands for
  std::fill(beyondRun_.begin(), beyondRun_.end(), 0);
  const int worth = Chambers(head, Count::kWorthAndRun);
  return {worth, beyondRun_[At(head)]};
}

void SpaceAnalyser::OpenTerritory(const Board& board, int owner) {
  const std::uint8_t* taken = board.Cells();
  const std::uint8_t own = static_cast<std::uint8_t>(owner);
  for (std::size_t c = 0; c < At(kBoardCells); ++c) {
    // Bitwise on purpose: no branches in the arena's widest loop.
    open_[c] = static_cast<std::uint8_t>(static_cast<int>(reached_[c] == 2) &
                                         static_cast<int>(owner_[c] == own) &
                                         static_cast<int>(taken[c] == 0));
  }
  work_ += kBoardPass;
}

int SpaceAnalyser::UsableTerritory(const Board& board, Cell head, int owner) {
  OpenTerritory(board, owner);
  return Chambers(head, Count::kCells);
}

int SpaceAnalyser::TerritoryWorth(const Board& board, Cell head, int owner) {
  OpenTerritory(board, owner);
  return Chambers(head, Count::kWorth);
}

int SpaceAnalyser::TerritoryWorthMarkingRun(const Board& board, Cell head, int owner) {
  OpenTerritory(board, owner);
  const int worth = Chambers(head, Count::kWorthMarking);
  // Down the best run from the head, chamber by chamber.
  int marked = 0;
  Cell cell = head;
  while (beyond_[At(cell)] > 0) {
    const Chamber& chamber = chambers_[At(bestChamber_[At(cell)])];
    for (int m = chamber.first; m < chamber.end; ++m) used_[At(members_[At(m)])] = split_;
    marked += chamber.end - chamber.first;
    cell = chamber.onward;
  }
  work_ += marked;
  return worth;
}

int SpaceAnalyser::TerritoryWorthWithLeftOver(const Board& board, Cell head, int owner,
                                              int leaver) {
  const std::uint8_t* taken = board.Cells();
  const std::uint8_t own = static_cast<std::uint8_t>(owner);
  const std::uint8_t left = static_cast<std::uint8_t>(leaver);
  for (std::size_t c = 0; c < At(kBoardCells); ++c) {
    // Bitwise, as in OpenTerritory.
    const int ours = static_cast<int>(owner_[c] == own);
    const int leftOver = static_cast<int>(owner_[c] == left) & static_cast<int>(used_[c] != split_);
    open_[c] = static_cast<std::uint8_t>(static_cast<int>(reached_[c] == 2) & (ours | leftOver) &
                                         static_cast<int>(taken[c] == 0));
  }
  work_ += kBoardPass;
  return Chambers(head, Count::kWorth);
}

// One depth-first search through the open cells from `root`; each chamber is
// summed up as the search leaves it, so the chambers behind it are known.
// Written for speed, as most of a hard decision is spent here: the cell on
// top of the stack keeps its low link in a register, and a cell never
// visited has the latest discovery order, so that a neighbour that is no
// way back changes nothing and needs no test of its own.
int SpaceAnalyser::Chambers(Cell root, Count count) {
  constexpr std::int16_t kNever = std::numeric_limits<std::int16_t>::max();
  std::fill(order_.begin(), order_.end(), kNever);
  std::int16_t time = 0;
  const auto visit = [&](Cell c) {
    open_[At(c)] = 2;
    order_[At(c)] = time++;
    beyond_[At(c)] = 0;
    // Free edges out of the cell: every open cell next to it stays open
    // (or visited) for the rest of the search.
    int ends = 0;
    for (int step : kSteps) ends += open_[At(c + step)] != 0 ? 1 : 0;
    ends_[At(c)] = static_cast<std::uint8_t>(ends);
  };
  visit(root);
  int frames = 0;
  int chamberTop = 0;
  int chamberCount = 0;  // with the members kept, when marking
  int membersTop = 0;
  Cell cell = root;
  int next = 0;  // the next of the cell's four neighbours to look at
  std::int16_t low = order_[At(root)];
  while (true) {
    bool descended = false;
    while (next < 4) {
      const Cell n = static_cast<Cell>(cell + kSteps[At(next++)]);
      if (open_[At(n)] == 1) {
        frames_[At(frames++)] = {cell, static_cast<std::int8_t>(next)};
        low_[At(cell)] = low;
        visit(n);
        chamberCells_[At(chamberTop++)] = n;
        cell = n;
        next = 0;
        low = order_[At(n)];
        descended = true;
        break;
      }
      low = std::min(low, order_[At(n)]);
    }
    if (descended) continue;
    if (frames == 0) break;
    // Back to the parent, which takes the child's low link.
    const Cell child = cell;
    const std::int16_t childLow = low;
    const Frame& frame = frames_[At(--frames)];
    cell = frame.cell;
    next = frame.next;
    low = std::min(low_[At(cell)], childLow);
    // Nearly every cell has a way back above its parent; a cell that cuts
    // off a chamber is the rare case (told so, the search runs a quarter
    // faster).
    if (childLow < order_[At(cell)]) [[likely]]
      continue;
    // `cell` cuts off everything found since `child`: one chamber, whose
    // cut cells lead on to chambers already summed up.
    std::array<int, 2> colours{0, 0};
    int best = 0;
    int ends = 0;  // edge ends between open cells, each edge counted from both sides
    const int top = chamberTop;
    Cell member;
    do {
      member = chamberCells_[At(--chamberTop)];
      ++colours[kColour[At(member)]];
      best = std::max(best, beyond_[At(member)]);
      ends += ends_[At(member)];
    } while (member != child);
    int value = colours[0] + colours[1];
    if (count != Count::kCells) {
      // The run enters on the colour opposite the cut cell's and alternates.
      const int entered = colours[At(1 - kColour[At(cell)])];
      const int other = colours[kColour[At(cell)]];
      value = entered > other ? 2 * other + 1 : 2 * entered;
    }
    if (count == Count::kWorthMarking) [[unlikely]] {
      // Keep the chamber, the way its best run leaves it, and whether it is
      // the best way on from its cut cell.
      Cell onward = member;
      for (int m = chamberTop; m < top; ++m) {
        const Cell c = chamberCells_[At(m)];
        if (beyond_[At(c)] > beyond_[At(onward)]) onward = c;
        members_[At(membersTop + m - chamberTop)] = c;
      }
      chambers_[At(chamberCount)] = {static_cast<std::int16_t>(membersTop),
                                     static_cast<std::int16_t>(membersTop + top - chamberTop),
                                     onward};
      membersTop += top - chamberTop;
      const int total = 4 * value + ends / 2 + best;
      if (total > beyond_[At(cell)])
        bestChamber_[At(cell)] = static_cast<std::int16_t>(chamberCount);
      ++chamberCount;
    }
    if (count == Count::kWorthAndRun) [[unlikely]] {
      // The best run goes on its own way through the chambers behind.
      int bestRun = 0;
      for (int m = chamberTop; m < top; ++m) {
        bestRun = std::max(bestRun, beyondRun_[At(chamberCells_[At(m)])]);
      }
      beyondRun_[At(cell)] = std::max(beyondRun_[At(cell)], value + bestRun);
    }
    if (count != Count::kRun && count != Count::kCells) value = 4 * value + ends / 2;
    beyond_[At(cell)] = std::max(beyond_[At(cell)], value + best);
  }
  // A cell costs the depth-first search about three times what it costs
  // the breadth-first split, and more when its edges are counted.
  work_ += (count == Count::kWorthAndRun    ? 7
            : count == Count::kWorthMarking ? 5
            : count == Count::kWorth        ? 4
                                            : 3) *
           time;
  return beyond_[At(root)];
}

int SpaceAnalyser::Reachable(const Board& board, Cell from, int limit) {
  if (!board.Free(from) || limit <= 0) return 0;
  std::copy(board.Cells(), board.Cells() + kBoardCells, reached_.begin());
  int head = 0;
  int tail = 0;
  reached_[At(from)] = 2;
  queue_[At(tail++)] = from;
  while (head < tail && tail < limit) {
    const Cell c = queue_[At(head++)];
    for (int step : kSteps) {
      const std::size_t n = At(c + step);
      if (reached_[n] != 0) continue;
      reached_[n] = 2;
      queue_[At(tail++)] = static_cast<Cell>(n);
      if (tail >= limit) break;
    }
  }
  work_ += tail;
  return std::min(tail, limit);
}

}  // namespace zorbicle::ai
