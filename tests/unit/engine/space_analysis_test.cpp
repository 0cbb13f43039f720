// The flood fills the computer players judge the arena by, on small boards
// drawn as text: '#' taken, '.' free, a digit a head (taken, like every head).
#include "engine/space_analysis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace zorbicle::ai {
namespace {

struct Drawn {
  Board board;
  std::vector<Cell> heads;  // in the order of their digits
};

// Everything outside the drawing is taken; its top-left cell is arena (1, 1).
Drawn Draw(const std::vector<std::string>& rows) {
  Drawn drawn;
  for (int x = 1; x <= kArenaColumns; ++x) {
    for (int y = 1; y <= kArenaRows; ++y) drawn.board.Take(CellAt(x, y));
  }
  std::vector<std::pair<char, Cell>> heads;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (std::size_t c = 0; c < rows[r].size(); ++c) {
      const Cell cell = CellAt(static_cast<int>(c) + 1, static_cast<int>(r) + 1);
      if (rows[r][c] == '.') drawn.board.Release(cell);
      if (rows[r][c] >= '1' && rows[r][c] <= '4') heads.emplace_back(rows[r][c], cell);
    }
  }
  std::sort(heads.begin(), heads.end());
  for (const auto& [digit, cell] : heads) drawn.heads.push_back(cell);
  return drawn;
}

struct SplitCase {
  const char* name;
  std::vector<std::string> rows;
  std::vector<int> cells;
  bool touching;
  bool lowerKeepsTies = false;
};
void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }

class TerritorySplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(TerritorySplit, CountsCellsEachHeadReachesFirst) {
  const SplitCase& c = GetParam();
  Drawn drawn = Draw(c.rows);
  SpaceAnalyser analyser;
  const Territory territory = analyser.SplitTerritory(drawn.board, drawn.heads, c.lowerKeepsTies);
  for (std::size_t i = 0; i < c.cells.size(); ++i) {
    EXPECT_EQ(territory.cells[i], c.cells[i]) << "head " << i + 1;
  }
  EXPECT_EQ(territory.Touching(0, 1), c.touching);
}

INSTANTIATE_TEST_SUITE_P(
    SpaceAnalysis, TerritorySplit,
    ::testing::Values(
        // Five cells between: two each, the middle one is nobody's.
        SplitCase{"TieInTheMiddle", {"1.....2"}, {2, 2}, true},
        SplitCase{"NoTieWithAnEvenGap", {"1....2"}, {2, 2}, true},
        // A tie does not stop the split: cells behind it are as near to both.
        SplitCase{"CellsBehindATieAreTiedToo", {"#.#", "1.2", "#.#", "#.#"}, {0, 0}, true},
        SplitCase{"SealedOff", {"1..#..2.."}, {2, 4}, false},
        // The lower number keeps a cell both heads enter on one tick: a cell
        // as near to both is its own, and so is what lies behind it.
        SplitCase{"LowerNumberKeepsTheTie", {"1.....2"}, {3, 2}, true, true},
        SplitCase{
            "LowerNumberKeepsWhatLiesBehindATie", {"#.#", "1.2", "#.#", "#.#"}, {4, 0}, true, true},
        SplitCase{"TieBetweenTheSecondAndThird", {"1#2...3"}, {0, 2, 1}, false, true},
        // A head joins the spaces on its sides: 1 and 2 share a group through 3.
        SplitCase{"ThroughAThirdHead", {"1..3..2"}, {1, 1, 2}, true}),
    [](const auto& info) { return std::string(info.param.name); });

struct SpaceCase {
  const char* name;
  std::vector<std::string> rows;
  int usable;
};
void PrintTo(const SpaceCase& c, std::ostream* os) { *os << c.name; }

class UsableSpace : public ::testing::TestWithParam<SpaceCase> {};

TEST_P(UsableSpace, OneRunThroughTheChambers) {
  const SpaceCase& c = GetParam();
  Drawn drawn = Draw(c.rows);
  SpaceAnalyser analyser;
  EXPECT_EQ(analyser.UsableSpace(drawn.board, drawn.heads.at(0)), c.usable);
}

// The sealed head's worth and run from one search are those of the two
// searches, at the same work: a search's moves must not depend on which way
// it asked.
TEST_P(UsableSpace, WorthAndRunTogetherAsApart) {
  Drawn drawn = Draw(GetParam().rows);
  SpaceAnalyser apart;
  const int worth = apart.SpaceWorth(drawn.board, drawn.heads.at(0));
  const int run = apart.UsableSpace(drawn.board, drawn.heads.at(0));
  SpaceAnalyser together;
  const SpaceAnalyser::SealedSpace both = together.SpaceWorthAndRun(drawn.board, drawn.heads.at(0));
  EXPECT_EQ(both.worth, worth);
  EXPECT_EQ(both.run, run);
  EXPECT_EQ(together.Work(), apart.Work());
}

// Each map one row a line.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    SpaceAnalysis, UsableSpace,
    ::testing::Values(
        // A 3 x 3 room holds five cells of one colour and four of the other:
        // entered on a corner it is filled, entered mid-side one cell stays.
        SpaceCase{"RoomEnteredAtACorner",
                  {"1##",
                   "...",
                   "...",
                   "..."}, 9},
        SpaceCase{"RoomEnteredMidSide",
                  {"#1#",
                   "...",
                   "...",
                   "..."}, 8},
        // A corridor to a cut cell with a door to a room of six on each side:
        // the run gets one of them, nine cells in all.
        SpaceCase{"OneOfTwoRoomsBehindACutCell",
                  {"...#",
                   "...#",
                   "#.##",
                   "#..1",
                   "#.##",
                   "...#",
                   "...#"}, 9},
        // The head's own cell cuts: left three, right five, never both.
        SpaceCase{"HeadBetweenTwoCorridors", {"...1....."}, 5},
        // The room on the left is worth more for its open ground, the
        // corridor on the right is the longer run: 16 cells against 17.
        SpaceCase{"RoomWorthMoreCorridorLongerRun",
                  {"....#",
                   "....#",
                   "....#",
                   "....1................."}, 17}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// What a territory is worth to its head: head 1's, drawn on the left, must be
// worth more than head 2's, though it has no more cells.
struct WorthCase {
  const char* name;
  std::vector<std::string> rows;
};
void PrintTo(const WorthCase& c, std::ostream* os) { *os << c.name; }

class TerritoryWorth : public ::testing::TestWithParam<WorthCase> {};

TEST_P(TerritoryWorth, CountsWhatOneRunCanUse) {
  Drawn drawn = Draw(GetParam().rows);
  SpaceAnalyser analyser;
  analyser.SplitTerritory(drawn.board, drawn.heads);
  const int first = analyser.TerritoryWorth(drawn.board, drawn.heads.at(0), 0);
  const int second = analyser.TerritoryWorth(drawn.board, drawn.heads.at(1), 1);
  EXPECT_GT(first, second);
  EXPECT_GT(second, 0);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    SpaceAnalysis, TerritoryWorth,
    ::testing::Values(
        // Nine cells each: a room, against a one-wide corridor where a head
        // can be shut in.
        WorthCase{"RoomOverACorridorOfAsManyCells",
                  {"#1####2",
                   "#...##.",
                   "#...##.",
                   "#...##.",
                   "######.",
                   "######.",
                   "######.",
                   "######.",
                   "######.",
                   "######."}},
        // Five cells in a corridor, against six in a spine with two one-cell
        // dead ends off it, of which a run fills one.
        WorthCase{"CorridorOverMoreCellsInDeadEnds",
                  {"1######2",
                   ".#####..",
                   ".######.",
                   ".#####..",
                   ".######.",
                   ".#######"}}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// A head sealed off is worth what the same ground is worth as a territory: the
// look ahead weighs the two against each other, and a head that trails must
// not find its shortfall smaller for sealing itself off.
TEST(SpaceWorth, SealedOffWorthAsMuchAsTheSameTerritory) {
  // Head 1's ground on the left, walled off from head 2's.
  // clang-format off
  Drawn drawn = Draw({"1....#2..",
                      ".##..#...",
                      ".....#...",
                      "######...",
                      "##.......",
                      "##......."});
  // clang-format on
  SpaceAnalyser analyser;
  analyser.SplitTerritory(drawn.board, drawn.heads);
  const int territory = analyser.TerritoryWorth(drawn.board, drawn.heads.at(0), 0);
  EXPECT_EQ(analyser.SpaceWorth(drawn.board, drawn.heads.at(0)), territory);
  EXPECT_GT(territory, 4 * analyser.UsableSpace(drawn.board, drawn.heads.at(0)));
}

// What head 1's best run leaves of its territory goes to head 2 where head 2
// can reach it. Head 1 sits between its room and a corridor; its run takes
// the room, and the corridor's near half, its own by the split, is head 2's
// to take if head 2 reaches it. Head 2's worth then is that of the ground
// drawn in `rivalAlone`, where head 1's part is head 2's from the start.
struct LeftOverCase {
  const char* name;
  std::vector<std::string> rows;
  std::vector<std::string> rivalAlone;
};
void PrintTo(const LeftOverCase& c, std::ostream* os) { *os << c.name; }

class LeftOver : public ::testing::TestWithParam<LeftOverCase> {};

TEST_P(LeftOver, WhatOurRunLeavesIsTheRivals) {
  const LeftOverCase& c = GetParam();
  Drawn drawn = Draw(c.rows);
  SpaceAnalyser analyser;
  analyser.SplitTerritory(drawn.board, drawn.heads, true);
  const int ours = analyser.TerritoryWorth(drawn.board, drawn.heads.at(0), 0);
  EXPECT_EQ(analyser.TerritoryWorthMarkingRun(drawn.board, drawn.heads.at(0), 0), ours);
  const int theirs = analyser.TerritoryWorthWithLeftOver(drawn.board, drawn.heads.at(1), 1, 0);
  Drawn alone = Draw(c.rivalAlone);
  EXPECT_EQ(theirs, SpaceAnalyser().SpaceWorth(alone.board, alone.heads.at(0)));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    SpaceAnalysis, LeftOver,
    ::testing::Values(
        // Head 1 takes the room; the whole corridor is head 2's.
        LeftOverCase{"CorridorBehindOurHead",
                     {"....#########",
                      "....1.......2",
                      "....#########"},
                     {"....#########",
                      "....#.......1",
                      "....#########"}},
        // The corridor off head 1's room is a dead end head 2 cannot reach:
        // head 2 keeps its own three cells.
        LeftOverCase{"PocketOutOfTheRivalsReach",
                     {"....#########",
                      "....1....#..2",
                      "....#########"},
                     {"....#########",
                      "....#....#..1",
                      "....#########"}}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

}  // namespace
}  // namespace zorbicle::ai
