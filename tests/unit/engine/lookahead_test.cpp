// The look ahead goes on where two heads end a line close enough to meet:
// on small hand-made arenas (everything outside the map walled off), a look
// one tick deep that goes on there picks the move a look six ticks deep
// picks, and one that stops at one tick does not.
#include "engine/lookahead.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace zorbicle::test {
namespace {

using ai::Cell;
using ai::CellAt;

struct CloseCase {
  const char* name;
  // '#' taken, '.' free, '1' and '2' the heads; the map's top-left corner
  // lies at arena cell (10, 10).
  std::vector<std::string> rows;
  Heading first, second;  // the heads' headings
  int me;                 // player number of the head that decides
  Heading wanted;         // what a six-tick look picks
};
void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }

ai::Position Draw(const CloseCase& c) {
  constexpr int kLeft = 10;
  constexpr int kTop = 10;
  ai::Position position;
  position.playerCount = 2;
  for (int x = 1; x <= kArenaColumns; ++x) {
    for (int y = 1; y <= kArenaRows; ++y) position.board.Take(CellAt(x, y));
  }
  for (std::size_t r = 0; r < c.rows.size(); ++r) {
    for (std::size_t col = 0; col < c.rows[r].size(); ++col) {
      const char mark = c.rows[r][col];
      const Cell cell = CellAt(kLeft + static_cast<int>(col), kTop + static_cast<int>(r));
      if (mark == '.') position.board.Release(cell);
      if (mark == '1' || mark == '2') position.head[mark == '1' ? 0 : 1] = cell;
    }
  }
  position.direction = {c.first, c.second};
  position.alive = {true, true};
  return position;
}

std::vector<Heading> Best(const ai::Position& position, int me, int depth, int extension) {
  ai::SpaceAnalyser analyser;
  ai::Lookahead lookahead(analyser);
  ai::SearchLimits limits;
  limits.maxDepth = depth;
  limits.budget = 100'000'000;
  limits.maxRivals = 1;
  limits.rivalReach = kArenaColumns + kArenaRows;
  limits.usableGround = true;
  limits.lowerKeepsTies = true;
  limits.closeExtension = extension;
  const ai::Choice choice = lookahead.Choose(position, me - 1, limits);
  std::vector<Heading> best(choice.best.begin(), choice.best.begin() + choice.count);
  std::sort(best.begin(), best.end());
  return best;
}

class HeadsClose : public ::testing::TestWithParam<CloseCase> {};

TEST_P(HeadsClose, AShortLookGoesOnWhereHeadsMayMeet) {
  const CloseCase& c = GetParam();
  const ai::Position position = Draw(c);
  const std::vector<Heading> wanted{c.wanted};
  ASSERT_EQ(Best(position, c.me, 6, 0), wanted) << "the map no longer shows what it should";
  EXPECT_EQ(Best(position, c.me, 1, 2), wanted);
  const std::vector<Heading> stopped = Best(position, c.me, 1, 0);
  EXPECT_EQ(std::find(stopped.begin(), stopped.end(), c.wanted), stopped.end())
      << "one tick alone already sees it";
}

// Found among random small maps with the heads two steps apart, each with the
// cell it came from taken.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Lookahead, HeadsClose,
    ::testing::Values(
        CloseCase{"UpBesideTheRival",
                  {"#############",
                   "#...#.......#",
                   "#.#......#.##",
                   "#...#..2#...#",
                   "#....#......#",
                   "#..#...1.#..#",
                   "#......#.#.##",
                   "#...........#",
                   "#############"},
                  kUp, kLeft, 1, kUp},
        CloseCase{"OnPastTheLowerNumber",
                  {"#############",
                   "#...........#",
                   "###...#2.#..#",
                   "#.#.........#",
                   "#..###.1#.###",
                   "#....#..#.#.#",
                   "#..#.#......#",
                   "#...........#",
                   "#############"},
                  kLeft, kRight, 2, kRight},
        CloseCase{"SideBySideIntoTheRoom",
                  {"#############",
                   "#.......#...#",
                   "#.......#...#",
                   "#.........#.#",
                   "#....#...#..#",
                   "#....#.1#.#.#",
                   "#..#...2#...#",
                   "##.........##",
                   "#############"},
                  kLeft, kLeft, 1, kLeft}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

}  // namespace
}  // namespace zorbicle::test
