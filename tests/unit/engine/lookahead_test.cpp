// Where two heads come close, on small hand-made arenas (everything outside
// the map walled off): the look ahead goes on where a line ends with the
// heads close enough to meet (a look one tick deep that goes on there picks
// the move a look six ticks deep picks, and one that stops at one tick does
// not), and it meets a rival close by move against move.
#include "engine/lookahead.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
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

std::vector<Heading> Best(const ai::Position& position, int me, int depth, int extension,
                          int answerReach = 0, int settledLead = 0) {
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
  limits.answerReach = answerReach;
  limits.settledLead = settledLead;
  const ai::Choice choice = lookahead.Choose(position, me - 1, limits);
  std::vector<Heading> best(choice.best.begin(), choice.best.begin() + choice.count);
  std::sort(best.begin(), best.end());
  return best;
}

// A map 13 cells by 9 inside its wall, each cell inside taken with chance
// `wallPercent` in 100; no heads yet, both heading up.
CloseCase RandomMap(std::mt19937& random, unsigned wallPercent) {
  CloseCase c{"random", std::vector<std::string>(9, std::string(13, '.')), kUp, kUp, 1, kUp};
  for (std::size_t y = 0; y < 9; ++y) {
    for (std::size_t x = 0; x < 13; ++x) {
      if (y == 0 || y == 8 || x == 0 || x == 12 || random() % 100 < wallPercent) c.rows[y][x] = '#';
    }
  }
  return c;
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

// A look ahead remembers its judgements from one decision to the next, and
// recalls one wherever it meets the position again: it must choose as a look
// that judges everything anew. On random small maps two heads play a round,
// each with a look kept from tick to tick; every choice is checked against a
// new look's. Ticks take turns between ways of judging (ground by its cells
// or by what a run can use of it, a sealed lead settling the round or not),
// which the recalled judgements must keep apart.
TEST(JudgementsRecalled, ChooseAsIfJudgedAnew) {
  std::mt19937 random(20270104);
  int recalledTicks = 0;
  for (int round = 0; round < 40; ++round) {
    CloseCase c = RandomMap(random, 10);
    c.second = kDown;
    c.rows[1][2] = '1';
    c.rows[7][10] = '2';
    c.rows[2][2] = c.rows[6][10] = '.';
    ai::Position position = Draw(c);
    ai::SpaceAnalyser kept[2];
    ai::Lookahead look[2] = {ai::Lookahead(kept[0]), ai::Lookahead(kept[1])};
    for (int tick = 0; tick < 60 && position.alive[0] && position.alive[1]; ++tick) {
      std::array<Heading, kMaxPlayers> headings{};
      for (int me = 0; me < 2; ++me) {
        ai::SearchLimits limits;
        limits.maxDepth = 3;
        limits.budget = 100'000'000;
        limits.rivalReach = kArenaColumns + kArenaRows;
        limits.usableGround = tick % 3 != 2;
        limits.lowerKeepsTies = true;
        limits.settledLead = tick % 3 == 0 ? 4 : 0;
        limits.recallBelow = kArenaColumns * kArenaRows;
        const std::int64_t before = kept[me].Work();
        const ai::Choice recalled = look[me].Choose(position, me, limits);
        const std::int64_t keptWork = kept[me].Work() - before;
        ai::SpaceAnalyser fresh;
        const ai::Choice anew = ai::Lookahead(fresh).Choose(position, me, limits);
        ASSERT_EQ(recalled.value, anew.value) << "round " << round << ", tick " << tick;
        ASSERT_EQ(recalled.count, anew.count) << "round " << round << ", tick " << tick;
        for (int i = 0; i < anew.count; ++i) {
          EXPECT_EQ(recalled.best[static_cast<std::size_t>(i)],
                    anew.best[static_cast<std::size_t>(i)]);
        }
        if (keptWork < fresh.Work()) ++recalledTicks;
        headings[static_cast<std::size_t>(me)] =
            anew.count > 0 ? anew.best[0] : position.direction[static_cast<std::size_t>(me)];
      }
      position.Step(headings);
      for (int p = 0; p < 2; ++p) {
        position.direction[static_cast<std::size_t>(p)] = headings[static_cast<std::size_t>(p)];
      }
    }
  }
  EXPECT_GT(recalledTicks, 0) << "no decision recalled a judgement";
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

// Met move against move, close to the rival: of the moves that are safest
// whatever the rival does (a tie here), the one that does best against the
// rival's own safest moves.
class MoveAgainstMove : public ::testing::TestWithParam<CloseCase> {};

TEST_P(MoveAgainstMove, OfTheSafestMovesTheBestAnswerToTheRivalsSafest) {
  const CloseCase& c = GetParam();
  const ai::Position position = Draw(c);
  const std::vector<Heading> safest = Best(position, c.me, 4, 0);
  ASSERT_GT(safest.size(), 1u) << "the map no longer shows what it should";
  ASSERT_NE(std::find(safest.begin(), safest.end(), c.wanted), safest.end());
  EXPECT_EQ(Best(position, c.me, 4, 0, 3), std::vector<Heading>{c.wanted});
  // Beyond its reach the rival is met as before.
  EXPECT_EQ(Best(position, c.me, 4, 0, 1), safest);
}

// However the rival's moves are weighed, a move against move never gives up
// safety: on random small maps with the heads close, the moves it picks are
// among the safest and hold what they hold.
TEST(MoveAgainstMoveOnRandomMaps, NeverLessSafe) {
  std::mt19937 random(20270103);
  int met = 0;
  for (int round = 0; round < 300; ++round) {
    CloseCase c = RandomMap(random, 14);
    const int x1 = 2 + static_cast<int>(random() % 9), y1 = 2 + static_cast<int>(random() % 5);
    const int x2 = x1 + static_cast<int>(random() % 3) - 1;
    const int y2 = y1 + (x2 == x1 ? 2 : 1) * (random() % 2 ? 1 : -1);
    if (y2 < 1 || y2 > 7) continue;
    c.first = static_cast<Heading>(1 + random() % 4);
    c.second = static_cast<Heading>(1 + random() % 4);
    c.me = 1 + static_cast<int>(random() % 2);
    c.rows[static_cast<std::size_t>(y1)][static_cast<std::size_t>(x1)] = '1';
    c.rows[static_cast<std::size_t>(y2)][static_cast<std::size_t>(x2)] = '2';
    const ai::Position position = Draw(c);
    const std::vector<Heading> safest = Best(position, c.me, 3, 0);
    const std::vector<Heading> answered = Best(position, c.me, 3, 0, 3);
    ASSERT_FALSE(answered.empty());
    for (Heading h : answered) {
      EXPECT_NE(std::find(safest.begin(), safest.end(), h), safest.end())
          << "round " << round << ": heading " << h << " is not among the safest";
    }
    if (answered != safest) ++met;
  }
  EXPECT_GT(met, 0) << "no map where the rival's answer mattered";
}

// Found among random small maps with the heads two steps apart, each with the
// cell it came from taken.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Lookahead, MoveAgainstMove,
    ::testing::Values(
        CloseCase{"UpNotDown",
                  {"#############",
                   "#...#....#..#",
                   "#..#.##.....#",
                   "#...........#",
                   "#..#..##1#2.#",
                   "#...........#",
                   "#.##.###....#",
                   "#......#....#",
                   "#############"},
                  kRight, kRight, 1, kUp},
        CloseCase{"DownNotRight",
                  {"#############",
                   "#...........#",
                   "##...#...#..#",
                   "#.....#...#.#",
                   "#.##........#",
                   "#.1.##....#.#",
                   "#2..........#",
                   "#.........#.#",
                   "#############"},
                  kDown, kRight, 1, kDown},
        CloseCase{"DownNotUp",
                  {"#############",
                   "#........#..#",
                   "#......#...##",
                   "#.....1#2...#",
                   "#....#.#...##",
                   "#...#.......#",
                   "#.#...#.....#",
                   "#...#...##..#",
                   "#############"},
                  kLeft, kRight, 2, kDown}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// Cut off from the rival with clearly the larger space, the round is as good
// as won; a larger lead on ground still shared is not. Player 1, moving right
// along the top of its room (56 cells), closes the door above the next cell
// behind it in two moves, right and right, and keeps the room against the
// corridor beyond the door, the rival's way to it and its pocket (46). Kept
// open, the split of the ground also gives it the near end of the corridor,
// cells it could take only by leaving the room: a look of twelve ticks still
// keeps the door open. Here `wanted` is the move that closes it.
TEST(SettledLead, ClosingTheDoorOnTheLargerSpaceBeatsALargerLeadOnSharedGround) {
  // clang-format off
  const CloseCase c{"DoorOnTheLargerRoom",
                    {"########################################",
                     "####..............................######",
                     "####.############################.######",
                     "#..1.....########################.######",
                     "#........########################.######",
                     "#........########################.######",
                     "#........########################.######",
                     "#........########################.######",
                     "#........########################.######",
                     "#........########################.######",
                     "#################################.######",
                     "#################################.######",
                     "#################################2.....#",
                     "########################################"},
                    kRight, kUp, 1, kRight};
  // clang-format on
  const ai::Position position = Draw(c);
  const std::vector<Heading> unsettled = Best(position, c.me, 2, 0);
  ASSERT_EQ(std::find(unsettled.begin(), unsettled.end(), c.wanted), unsettled.end())
      << "the map no longer shows what it should";
  EXPECT_EQ(Best(position, c.me, 2, 0, 0, 4), std::vector<Heading>{c.wanted});
}

}  // namespace
}  // namespace zorbicle::test
