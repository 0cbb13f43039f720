// Computer players on small hand-made arenas (everything outside the map is
// walled off) and over whole seeded rounds through the same key-down path a
// person's keys take.
#include "engine/computer_player.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/skill.h"
#include "engine/steering.h"
#include "game_harness.h"

namespace zorbicle::test {
namespace {

constexpr std::uint64_t kSeed = 12345;

Heading Reverse(int direction) { return static_cast<Heading>((direction + 1) % 4 + 1); }

// Walls off the whole arena, then draws `rows` with its top-left corner at
// (left, top): '#' taken, '.' free, a digit the head of that player, which
// gets the heading given for it.
void DrawArena(GameHarness& h, const std::vector<std::string>& rows,
               const std::vector<std::pair<int, Heading>>& headings, int left = 10, int top = 10) {
  for (int x = 1; x <= kArenaColumns; ++x) {
    for (int y = 1; y <= kArenaRows; ++y) h.game.SetArenaPoint(x, y, 1);
  }
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (std::size_t c = 0; c < rows[r].size(); ++c) {
      const int x = left + static_cast<int>(c);
      const int y = top + static_cast<int>(r);
      const char cell = rows[r][c];
      if (cell == '.') h.game.SetArenaPoint(x, y, 0);
      if (cell < '1' || cell > '4') continue;
      const int p = cell - '0';
      for (const auto& [player, heading] : headings) {
        if (player == p) h.PlaceHead(p, {x, y, heading});
      }
    }
  }
}

// The heading a player's head will take on the next tick, given what the
// computer asked for.
Heading NextHeading(const PlayerInfo& player, std::optional<Heading> asked) {
  return asked.value_or(static_cast<Heading>(player.Direction));
}

struct MapCase {
  const char* name;
  std::vector<std::string> rows;
  std::vector<std::pair<int, Heading>> headings;
  int players;                   // in the game
  int me;                        // the computer player
  std::vector<Heading> allowed;  // what it may ask for (nothing = keep going)
  std::vector<Skill> skills;
  int left = 10;  // where the map's top-left corner lies in the arena
  int top = 10;
  std::int64_t budget = 0;  // hard's work a decision, 0 for its own
};
void PrintTo(const MapCase& c, std::ostream* os) { *os << c.name; }

class OnHandMadeArena : public ::testing::TestWithParam<MapCase> {};

TEST_P(OnHandMadeArena, ChoosesTheRightWay) {
  const MapCase& c = GetParam();
  for (Skill skill : c.skills) {
    SCOPED_TRACE(SkillName(skill));
    GameHarness h;
    h.StartGame(c.players);
    DrawArena(h, c.rows, c.headings, c.left, c.top);
    ComputerPlayer computer(c.me, skill, kSeed);
    if (c.budget > 0) computer.SetWorkBudget(c.budget);
    const std::optional<Heading> asked = computer.Decide(h.game.Model());
    const Heading next = NextHeading(h.Player(c.me), asked);
    EXPECT_NE(std::find(c.allowed.begin(), c.allowed.end(), next), c.allowed.end())
        << "heads " << next;
  }
}

const std::vector<Skill> kAllSkills{Skill::kEasy, Skill::kNormal, Skill::kHard};
const std::vector<Skill> kLookingSkills{Skill::kNormal, Skill::kHard};
const std::vector<Skill> kHardOnly{Skill::kHard};

// The rows of a map that spans the arena's width, the rest of the arena below
// them free.
std::vector<std::string> OpenBelow(std::vector<std::string> rows) {
  rows.resize(kArenaRows, std::string(kArenaColumns, '.'));
  return rows;
}

// A round's board in the first rush: the two heads run down side by side,
// player 1 four rows ahead and five columns off, and ahead on the ground.
const std::vector<std::string> kRaceFiveApart =
    OpenBelow({"...##....................................####################################...",
               "..####...................................2..................................##..",
               ".....################################.......................................##..",
               "....................................#...........................................",
               "....................................#...........................................",
               "....................................1..........................................."});

// A round's board after an opening of random moves: the heads run down,
// player 2 three rows ahead and four columns off, and ahead on the ground.
const std::vector<std::string> kRaceFourApart =
    OpenBelow({".xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx......................................ooo",
               "xxx...................................x......................................ooo",
               "xxx...................................x...ooooooooooooooooooooooooooooooooooooo.",
               "......................................x...o.....................................",
               "......................................x...o.....................................",
               "......................................x...o.....................................",
               "......................................1...o.....................................",
               "..........................................o.....................................",
               "..........................................o.....................................",
               "..........................................2....................................."});

// The start of a round without an opening: the heads met in the middle of
// the top row and turned down, one column between their lanes, player 1 a
// row ahead.
const std::vector<std::string> kRaceOneColumnApart =
    OpenBelow({"................................................................................",
               "..xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx.oooooooooooooooooooooooooooooooooooooo..",
               "......................................x.o.......................................",
               "......................................x.2.......................................",
               "......................................1........................................."});

// The work of a decision that thinks about 2 ms.
constexpr std::int64_t kSmallBudget = 1'000'000;

// Each map one row a line.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    ComputerPlayer, OnHandMadeArena,
    ::testing::Values(
        // Up, left and straight on are walls: the only way out is right.
        MapCase{"OnlyFreeCellOutOfAPocket",
                {"#########",
                 "#1.......#",
                 "#.#######",
                 "#.##.2###",
                 "#########"},
                {{1, kUp}, {2, kDown}}, 2, 1, {kRight}, kAllSkills},
        // Straight on is free but a dead end three cells deep; the way out is
        // to the right.
        MapCase{"WayOutBesideADeadEnd",
                {"#########",
                 "#.#######",
                 "#.#######",
                 "#.#######",
                 "#1......#",
                 "##......#",
                 "##......#",
                 "#########",
                 "#2#######"},
                {{1, kUp}, {2, kDown}}, 2, 1, {kRight}, kLookingSkills},
        // The head stands on the cut cell between a room of ten cells on one
        // side and one of twenty-eight on the other.
        MapCase{"LargerChamberOnTheRight",
                {"#################",
                 "#....1..........#",
                 "#...###.........#",
                 "#...###.........#",
                 "#################",
                 "##2##############"},
                {{1, kDown}, {2, kDown}}, 2, 1, {kRight}, kLookingSkills},
        MapCase{"LargerChamberOnTheLeft",
                {"#################",
                 "#..........1....#",
                 "#.........###...#",
                 "#.........###...#",
                 "#################",
                 "##2##############"},
                {{1, kDown}, {2, kDown}}, 2, 1, {kLeft}, kLookingSkills},
        // Left, a corridor ends at a cut cell with a room of ten behind each of
        // its two doors: a run can use only one of them, fifteen cells in all,
        // fewer than the eighteen of the room on the right.
        MapCase{"OneRoomOfTwoBehindACutCell",
                {"################",
                 "#.....##########",
                 "#.....##########",
                 "###.####......##",
                 "###....1......##",
                 "###.####......##",
                 "#.....##########",
                 "#.....##########",
                 "################",
                 "#2##############"},
                {{1, kDown}, {2, kDown}}, 2, 1, {kRight}, kLookingSkills},
        // Left, a corridor leads to five one-wide dead ends: more cells than
        // the room at the end of the corridor on the right, but a run fills
        // only one of them. Player 2 reaches both sides from below.
        MapCase{"CorridorsWithDeadEndsAreNotSpace",
                {
                 "####################################",
                 "#................1................##",
                 "#.###############################.##",
                 "#.##########################......##",
                 "#.........##################......##",
                 "#.#.#.#.#.##################......##",
                 "#.#.#.#.#.#######################.##",
                 "#.#.#.#.#.#######################.##",
                 "#.#.#.#.#.#######################.##",
                 "#.#.#.#.#.#######################.##",
                 "#.#.#.#.#.#######################.##",
                 "#.#.#.#.#.#######################.##",
                 "#.#.#.#.#.#######################.##",
                 "#########.#######################.##",
                 "#.................................##",
                 "#................2................##",
                 "#.................................##",
                 "####################################"},
                {{1, kUp}, {2, kDown}}, 2, 1, {kRight}, kHardOnly},
        // Left, the corridor leads to a room, but player 2 is nearer its door
        // and will shut it first: the corridor is then a dead end of eleven
        // cells. The room on the right holds thirty-one.
        MapCase{"DeadEndTheRivalClosesFirst",
                {
                 "##########################################",
                 "##..................1.......##############",
                 "##......#.############......##############",
                 "##......#.############......##############",
                 "##......#.############......##############",
                 "##......#.############......##############",
                 "##......#.################################",
                 "#########.################################",
                 "#########.################################",
                 "#########2################################",
                 "#........................................#",
                 "#........................................#",
                 "#........................................#",
                 "#........................................#",
                 "#........................................#",
                 "#........................................#",
                 "#........................................#",
                 "#........................................#",
                 "#........................................#",
                 "#........................................#",
                 "#........................................#",
                 "#........................................#",
                 "##########################################"},
                {{1, kUp}, {2, kUp}}, 2, 1, {kRight}, kHardOnly},
        // A round's board as it stood a few moves before player 2 shut itself
        // in: its start cell (79, 2) was never written, and to the right lies
        // the strip along the edge round it, one or two wide, that ends in the
        // top corner. Down is the open ground it shares with player 1.
        MapCase{"EdgePocketByTheStartCell",
                {
                 "................................................................................",
                 "..#......................................#####################################..",
                 "..######################################.#......................................",
                 "..######################################.#..................................##..",
                 "..#...................................##.#................................###2..",
                 "..#...................................##.#...............................##.....",
                 "..1...................................##.#..............................##......",
                 "......................................##.#..............................#.......",
                 "......................................##.#..............................#.......",
                 "......................................##.#..............................#.......",
                 "......................................##.#..............................#.......",
                 "......................................##.#..............................#.......",
                 "......................................##.#..............................#.......",
                 "......................................##.#.............................##.......",
                 "......................................##.#............................##........",
                 "......................................##.#............................#.........",
                 "......................................##.#...........................##.........",
                 "......................................##.#..........................##..........",
                 "......................................##.#..........................#...........",
                 "......................................##.#..........................#...........",
                 "......................................##.#..........................#...........",
                 "......................................##.#..........................#...........",
                 "......................................##.#..........................#...........",
                 "......................................##.#.........................##...........",
                 "......................................##.#.......................###............",
                 "......................................##.#.......................#..............",
                 "......................................##.#......................##..............",
                 "......................................##.#..................#####...............",
                 "......................................##.#................###...................",
                 "......................................##.#................#.....................",
                 "......................................##.#................#.....................",
                 "......................................##.#............#####.....................",
                 "......................................##.#...........##.........................",
                 "......................................##.#.........###..........................",
                 "......................................##.#........##............................",
                 "......................................##.#........#.............................",
                 "......................................##.#........#.............................",
                 "......................................##.#........#.............................",
                 "......................................##.#........#.............................",
                 "......................................##.#........#.............................",
                 "......................................##.#......###.............................",
                 "......................................##.#......#...............................",
                 "......................................##.#......#...............................",
                 "......................................##.#.....##...............................",
                 "......................................##.#...###................................",
                 "......................................##.#...#..................................",
                 "......................................##.#..##..................................",
                 "......................................##.#..#...................................",
                 "......................................####.##...................................",
                 "........................................####...................................."},
                {{1, kDown}, {2, kDown}}, 2, 2, {kDown}, kHardOnly, 1, 1},
        // Running on leaves the lane between them open, and the split of
        // the ground gives the head ahead the ground below the lane, but
        // player 2, running on beside it, takes it all the same by the end of
        // the race. Player 1 closes the lane, up against player 2's trail,
        // and keeps its lead.
        MapCase{"RaceSideBySideTheHeadAheadClosesTheLane",
                kRaceFiveApart, {{1, kDown}, {2, kDown}}, 2, 1, {kRight}, kHardOnly, 1, 1},
        // After an opening of random moves, player 2 ahead. Looked at two
        // ticks ahead, the rival's step into the lane always has its answer
        // a tick later, so the head ahead runs on, and the rival gains on it
        // tick after tick until the end of the race. The one-tick look
        // closes the lane.
        MapCase{"RaceSideBySideTheHeadAheadClosesTheLaneOnASmallBudget",
                kRaceFourApart, {{1, kDown}, {2, kDown}}, 2, 2, {kLeft}, kHardOnly, 1, 1,
                kSmallBudget},
        // At the start of a round without an opening, player 1 a row ahead:
        // stepping into the column between the lanes would cost it its row
        // along the race for a column neither head can use. Looked at two
        // ticks ahead, it runs on.
        MapCase{"RaceOneColumnApartTheHeadAheadRunsOnOnASmallBudget",
                kRaceOneColumnApart,
                {{1, kDown}, {2, kDown}}, 2, 1, {kDown}, kHardOnly, 1, 1, kSmallBudget},
        // The same race, player 2 three rows ahead of player 1 and six columns
        // off, but behind on the ground: it needs the ground below the lane,
        // and runs on, to cut across under player 1 at the end of the race.
        // Closing the lane would keep it behind.
        MapCase{"RaceSideBySideAheadButBehindOnTheGroundKeepsItsLane",
                OpenBelow({
                 "...#####################################.....................................##.",
                 "..##...................................1.....................................##.",
                 ".............................................##################################.",
                 ".............................................#..................................",
                 ".............................................2.................................."}),
                {{1, kDown}, {2, kDown}}, 2, 2, {kDown}, kHardOnly, 1, 1},
        // Late in a long round, the halves still joined by corridors: player 2
        // stands at the foot of a strip two cells wide in its own half, the
        // rival far off. It steps across into the strip's other column, to
        // fill both on its way up; straight on, it would leave that column a
        // one-wide strip that no run fills.
        MapCase{"LateTwoWideStripFillsBothColumns",
                {
                 "................................................................................",
                 "..##........................................................................##..",
                 ".#######################################.####################################...",
                 ".#######################################.#......................................",
                 ".##...................................##.#.##...................................",
                 ".##...................................##.#.###################################..",
                 ".#....###############################.##.#.##..............................###..",
                 ".#...################################.##.#..#..###########################...#..",
                 ".#...#.............................##.##.#..#..###########################...#..",
                 ".#..##.............................##.##.#..#..#############################.#..",
                 ".#..##...########################..##.##.#..#..#############################.#..",
                 ".#..##..##########################.##.##.#..#..#############################.#..",
                 ".#..##..##########################.##.##.#..#..####.########################.#..",
                 ".#..##..##########################.##.##.#..#..#############################.#..",
                 ".#..##..###.######################.##.##.#..#..#############################.#..",
                 ".#..##..##########################.##.##.#..#..#######.#####################.#..",
                 ".#..##..##########################.##.##.#..#..#######.###########..########.#..",
                 ".#..##..##################.#######.##.##.#..#.2#######.############.########.#..",
                 ".#..##..################.#########.##.##.#..##########.##.#########.########.#..",
                 ".#..##..##########################.##.##.#..##########.##.#####..##.########.#..",
                 ".#..##..##########################.##.##.#..##########.#########.##.########.#..",
                 ".#..##..##########################.##.##.#..##########.#########.##.########.#..",
                 ".#..##..##########################.##.##.#..##########.#####..##.##.########.#..",
                 ".#..##..##########################.##.##.#..##########.#####..##.##.########.#..",
                 ".#..##..##########################.##.##.#..##########.#####..##.##.########.#..",
                 ".#..##..##########################.##.##.#..##########.#####..##.##.########.#..",
                 ".#..##..##########################.##.##.#..##########.#####..##.##.########.#..",
                 ".#..##..##########################.##.##.#..##########.######.##.##.########.#..",
                 ".#..##..##########################.##.##.#..##########.######.##.##.##.#####.#..",
                 ".#..##..##########################.##.##.#..#######.##.###...###.##.########.#..",
                 ".#..##..#############.############.##.##.#..#######.##.###...###.##.########.#..",
                 ".#..##..#############.############.##.##.#..#######.######...###.##.########.#..",
                 ".#..##..##########################.##.##.#..#######.############.##.########.#..",
                 ".#..##..##########################.##.##.#..#######.############.##.########.#..",
                 ".#..##..##########################.##.##.#..#######.############.##.########.#..",
                 ".#..##..##########################.##.##.#..#######.##...#######.##.########.#..",
                 ".#..##..##########################.##.##.#..#######.##...#######.###########.#..",
                 ".#..##..##########################.##.##.#..#######.########################.#..",
                 ".#..##..##########################.##.##.#..#######.###############.########.#..",
                 ".#..##..#######################1##.##.##.#..#######..##.............########.#..",
                 ".#..##..##.####################.##.##.##.#..#########################.######.#..",
                 ".#..##.########################.##.##.##.#..################################.#..",
                 ".#..##.########################.##.##.##.#..################################.#..",
                 ".#..##..........................##.##.##.#..################################.#..",
                 ".#..##############################.##.##.#..################################.#..",
                 ".#..............................##.##.##.#..################################.#..",
                 ".#.................................##.##.#.#################################.#..",
                 ".####################################.##.#.#################################.#..",
                 ".####################################.####...................................#..",
                 "........................................######################################.."
                },
                {{1, kDown}, {2, kUp}}, 2, 2, {kLeft}, kHardOnly, 1, 1, kSmallBudget},
        // Player 1 can enter the cell ahead of player 2 next tick, and would
        // keep it; so could it the cell above. Player 2 takes the one below.
        MapCase{"CellALowerNumberCanEnterFromAbove",
                {"...........",
                 "...........",
                 "....1......",
                 "...2.......",
                 "...........",
                 "..........."},
                {{1, kDown}, {2, kRight}}, 2, 2, {kDown}, kLookingSkills},
        // Head-on with one cell between: player 1 would keep it.
        MapCase{"CellALowerNumberCanEnterHeadOn",
                {"...........",
                 "...........",
                 "...2.1.....",
                 "...........",
                 "..........."},
                {{1, kLeft}, {2, kRight}}, 2, 2, {kUp, kDown}, kLookingSkills},
        // The same for player 3 against player 2, with player 1 sealed away.
        MapCase{"CellALowerNumberCanEnterThreePlayers",
                {"...........",
                 "...........",
                 "....2......",
                 "...3.......",
                 "...........",
                 "...........",
                 "###########",
                 "#1#########"},
                {{1, kDown}, {2, kDown}, {3, kRight}}, 3, 3, {kDown}, kLookingSkills}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// No round, no head, no game: nothing to ask for.
TEST(ComputerPlayerAsksNothing, OutsideARoundForADeadHeadOrOutsideTheGame) {
  GameHarness h;
  ComputerPlayer first(1, Skill::kHard, kSeed);
  EXPECT_EQ(first.Decide(h.game.Model()), std::nullopt) << "before any game";

  h.StartGame(2);
  h.PlaceHead(1, {40, 25, kRight});
  h.Player(1).Dead = true;
  EXPECT_EQ(first.Decide(h.game.Model()), std::nullopt) << "dead head";

  ComputerPlayer third(3, Skill::kEasy, kSeed);
  EXPECT_EQ(third.Decide(h.game.Model()), std::nullopt) << "not in a 2-player game";

  h.Player(1).Dead = false;
  h.TickHolding({vk::kP});
  ASSERT_EQ(h.State(), GameState::Paused);
  EXPECT_EQ(first.Decide(h.game.Model()), std::nullopt) << "paused";
}

// A head shut in against the arena's edge, alone in what is left of its
// space, with every way ahead a death: the computer weighs the cells beyond
// the edge as walls and still answers, looking at nothing past the board.
// The top and bottom edges are where a cell's neighbour falls off the board.
struct CornerCase {
  const char* name;
  std::vector<std::string> rows;
  int left, top;
  Heading heading;  // player 1's
};
void PrintTo(const CornerCase& c, std::ostream* os) { *os << c.name; }

class TrappedAtTheEdge : public ::testing::TestWithParam<CornerCase> {};

TEST_P(TrappedAtTheEdge, StillDecides) {
  const CornerCase& c = GetParam();
  for (Skill skill : kAllSkills) {
    SCOPED_TRACE(SkillName(skill));
    GameHarness h;
    h.StartGame(2);
    DrawArena(h, c.rows, {{1, c.heading}, {2, kDown}}, c.left, c.top);
    ComputerPlayer computer(1, skill, kSeed);
    const Heading next = NextHeading(h.Player(1), computer.Decide(h.game.Model()));
    EXPECT_NE(next, Reverse(c.heading));
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    ComputerPlayer, TrappedAtTheEdge,
    ::testing::Values(
        CornerCase{"BottomRightCorner", {"2##", "###", "##1"}, 78, 48, kDown},
        CornerCase{"BottomEdge",        {"2##", "###", "#1#"}, 40, 48, kDown},
        CornerCase{"TopLeftCorner",     {"1##", "###", "##2"}, 1, 1, kUp},
        CornerCase{"TopEdge",           {"#1#", "###", "##2"}, 40, 1, kUp}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// What a match looked like: every request, tick by tick, and each round's
// result and final arena.
struct MatchLog {
  std::vector<int> requests;  // player * 10 + heading, 0 between ticks
  std::vector<std::string> results;
  std::vector<int> filledCells;
  friend bool operator==(const MatchLog&, const MatchLog&) = default;
};

// Plays `rounds` rounds with one computer player per seat, each request going
// in as that player's own steering key-down, and checks on every tick that
// the rules of fair play hold: no reversal asked for, never a wall while a
// free cell is beside the head, never more than one request waiting when a
// tick starts. A round is cut short after `maxTicks`.
MatchLog PlayMatch(const std::vector<Skill>& skills, std::uint64_t seed, int rounds, int maxTicks) {
  GameHarness h;
  std::vector<ComputerPlayer> computers;
  for (std::size_t i = 0; i < skills.size(); ++i) {
    computers.emplace_back(static_cast<int>(i) + 1, skills[i], seed + i);
  }
  const int players = static_cast<int>(skills.size());
  const int newGame = players == 4 ? vk::kF4 : players == 3 ? vk::kF3 : vk::kF2;
  MatchLog log;
  for (int round = 0; round < rounds; ++round) {
    for (ComputerPlayer& computer : computers) computer.Reset();
    // A round cut short was abandoned with F12, which also ends the game.
    h.TickHolding({h.PlayerCount() == 0 ? newGame : vk::kSpace});
    for (int tick = 0; tick < maxTicks && h.State() == GameState::Playing; ++tick) {
      for (ComputerPlayer& computer : computers) {
        const int p = computer.Player();
        const PlayerInfo& me = h.Player(p);
        const std::optional<Heading> asked = computer.Decide(h.game.Model());
        if (me.Dead) {
          EXPECT_EQ(asked, std::nullopt);
          continue;
        }
        if (asked) {
          EXPECT_NE(*asked, Reverse(me.Direction)) << "player " << p << " asked for a reversal";
          log.requests.push_back(p * 10 + *asked);
          h.Press({SteeringKeyCode(p, *asked)});
        }
        bool anyFree = false;
        for (Heading d : {kUp, kRight, kDown, kLeft}) {
          if (d == Reverse(me.Direction)) continue;
          const int x = me.X + (d == kRight) - (d == kLeft);
          const int y = me.Y + (d == kDown) - (d == kUp);
          anyFree |= ArenaGrid::Contains(x, y) && h.Cell(x, y) == 0;
        }
        const Heading next = NextHeading(me, asked);
        const int x = me.X + (next == kRight) - (next == kLeft);
        const int y = me.Y + (next == kDown) - (next == kUp);
        if (anyFree) {
          EXPECT_TRUE(ArenaGrid::Contains(x, y) && h.Cell(x, y) == 0)
              << SkillName(computer.Level()) << " player " << p
              << " heads into a wall beside a free cell";
        }
      }
      for (int p = 1; p <= players; ++p) {
        EXPECT_LE(h.Player(p).KeyQueue.size(), 1u)
            << "player " << p << "'s queue when the tick starts";
      }
      log.requests.push_back(0);
      h.Tick();
    }
    log.results.push_back(h.State() == GameState::Playing ? "cut short" : h.game.Texts().Label2);
    log.filledCells.push_back(h.NonEmptyCells());
    if (h.State() == GameState::Playing) h.TickHolding({vk::kF12});
  }
  return log;
}

TEST(ComputerPlayerMatch, PlaysFairlyEveryTick) {
  const MatchLog log =
      PlayMatch({Skill::kEasy, Skill::kNormal, Skill::kHard, Skill::kEasy}, kSeed, 3, 250);
  EXPECT_EQ(log.results.size(), 3u);
}

TEST(ComputerPlayerMatch, EasyPlayersAloneNeverRunIntoWalls) {
  PlayMatch({Skill::kEasy, Skill::kEasy}, kSeed + 7, 6, 2000);
}

TEST(ComputerPlayerMatch, ReplaysExactlyFromTheSameSeeds) {
  const std::vector<Skill> skills{Skill::kHard, Skill::kEasy, Skill::kNormal};
  const MatchLog first = PlayMatch(skills, kSeed, 2, 200);
  const MatchLog again = PlayMatch(skills, kSeed, 2, 200);
  EXPECT_EQ(first, again);
  // All skills draw from one generator a player; the easy one draws the most.
  const std::vector<Skill> cheap{Skill::kEasy, Skill::kNormal};
  EXPECT_NE(PlayMatch(cheap, kSeed, 2, 200).requests,
            PlayMatch(cheap, kSeed + 1000, 2, 200).requests)
      << "the seed changes nothing";
}

// A round's board well past the rush to the middle: each head has walled in
// its half and is filling it, the halves joined only by the strips round
// them, the rival's head far off. Player 1, at the bottom of its half, may
// go on along row 48 or step down to row 49, and the look judges both alike.
// Whatever the seed, it takes the cell with fewer free cells beside it, as a
// head alone does, rather than leave ground behind that a run must come
// back for.
TEST(ComputerPlayerFillingItsHalf, KeepsToTheWallOfMovesJudgedAlike) {
  // clang-format off
  const std::vector<std::string> rows{
      "................................................................................",
      "..######################################.#####################################..",
      ".#######################################.######################################.",
      ".###..................................##.##.................................###.",
      ".###..................................##.##.................................###.",
      ".###..................................##.##.................................###.",
      ".###..................................##.##.................................###.",
      "..##..................................##.##.................................###.",
      ".##...................................##.##.................................#...",
      ".##...................................##.##.................................##..",
      "..###.................................##.##.................................##..",
      ".####.................................##.##.................................###.",
      ".###..................................##.##.................................###.",
      ".###..................................##.##.................................###.",
      ".###..................................##.##.................................###.",
      ".###..................................##.##.................................###.",
      ".###..................................##.##.................................###.",
      ".###..................................##.##.................................###.",
      ".###..................................##.##.................................###.",
      ".###..................................##.##.................................###.",
      ".###..................................##.##.................................###.",
      ".###..................................##.##.................................###.",
      "..##..................................##.##.................................###.",
      "..##..................................##.##.................................###.",
      "..##..................................##.##.................................#...",
      "..##..................................##.##.................................#...",
      "..##..................................##.##.................................##..",
      "..##..................................##.##.................................##..",
      "..##..................................##.##.................................##..",
      "..##..................................##.##.................................##..",
      "..##..................................##.##.................................##..",
      "..##..................................##.##.................................##..",
      ".###..................................##.##.................................##..",
      ".###..................................##.##.................................##..",
      ".###..................................##.##.................................#...",
      ".###..................................##.##.................................#...",
      ".###..................................##.##.................................##..",
      ".###..................................##.##.................................##..",
      ".###..................................##.##.................................#...",
      ".###..................................##.##.................................#...",
      ".###..................................##.##.................................##..",
      ".###..................................##.##.................................##..",
      ".###..................................##.##.................................#...",
      ".###..................................##.##.................................#...",
      ".###..................................##.##.................................##..",
      ".###..................................##.##...............................####..",
      ".##########...........................##.##.........2########################...",
      ".#########1...........................##.##.........######.##..##..##..##..##...",
      ".#########............................#####.........######......................",
      "........................................###....................................."};
  // clang-format on
  for (std::uint64_t seed = 1; seed <= 8; ++seed) {
    GameHarness h;
    h.StartGame(2);
    DrawArena(h, rows, {{1, kRight}, {2, kLeft}}, 1, 1);
    ComputerPlayer computer(1, Skill::kHard, seed);
    EXPECT_EQ(NextHeading(h.Player(1), computer.Decide(h.game.Model())), kDown) << "seed " << seed;
  }
}

// Sealed off in a small space full of notches, the hard player makes the
// longest run there is through it, 26 cells, whatever the seed. A look two
// ticks ahead, keeping to the walls among the moves it judges alike, leaves
// two cells behind with some seeds. Player 2 waits in a pocket of its own.
TEST(ComputerPlayerSealedOff, FillsAllASmallSpaceAllows) {
  const std::vector<std::string> rows{"#########...#",  //
                                      "#..#1...##2.#",  //
                                      "#.#..##.#...#",  //
                                      "#.......#...#",  //
                                      "#.....#.#####",  //
                                      "#.#.....#####",  //
                                      "#############"};
  for (std::uint64_t seed = 1; seed <= 8; ++seed) {
    GameHarness h;
    h.StartGame(2);
    DrawArena(h, rows, {{1, kRight}, {2, kDown}});
    ComputerPlayer computer(1, Skill::kHard, seed);
    int filled = 0;
    while (true) {
      const PlayerInfo& me = h.Player(1);
      const Heading next = NextHeading(me, computer.Decide(h.game.Model()));
      const int x = me.X + (next == kRight ? 1 : next == kLeft ? -1 : 0);
      const int y = me.Y + (next == kDown ? 1 : next == kUp ? -1 : 0);
      if (h.Cell(x, y) != 0) break;
      h.PlaceHead(1, {x, y, next});
      ++filled;
    }
    EXPECT_EQ(filled, 26) << "seed " << seed;
  }
}

}  // namespace
}  // namespace zorbicle::test
