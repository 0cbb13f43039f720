// Collisions: heads are tested in player order after all have moved, so the
// lower-numbered of two heads entering one cell lives; heads that swap cells,
// leave the arena or enter a taken cell die where they are.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game_harness.h"

namespace zorbicle::test {
namespace {

using ScoreTexts = std::vector<std::string>;

struct Spot {
  int x, y;
};

struct MeetCase {
  const char* name;
  Head player1, player2;
  Spot meet;
};
void PrintTo(const MeetCase& c, std::ostream* os) { *os << c.name; }

class SameEmptyCell : public EngineTestWithParam<MeetCase> {};

// The lower number finds the cell empty and keeps it; the higher number finds
// it taken, dies, and its number is written over the survivor's, unpainted.
TEST_P(SameEmptyCell, LowerNumberLives) {
  const MeetCase& c = GetParam();
  StartGame(2);  // players 1 and 2 make their first move; PulseStep is 1 next tick
  PlaceHead(1, c.player1);
  PlaceHead(2, c.player2);
  const std::size_t boxes = canvas.boxes.size();

  Tick();

  EXPECT_FALSE(Player(1).Dead);
  EXPECT_TRUE(Player(2).Dead);
  EXPECT_EQ(Player(2).X, c.meet.x);
  EXPECT_EQ(Player(2).Y, c.meet.y);
  EXPECT_EQ(Cell(c.meet.x, c.meet.y), 2);
  EXPECT_EQ(canvas.boxes.size(), boxes + 1);
  EXPECT_EQ(canvas.LastPaintOfCell(c.meet.x, c.meet.y), (Rgb{0, 171, 0}));
  EXPECT_EQ(State(), GameState::Idle);
  EXPECT_EQ(game.Texts().Label2, "Player 1 wins!");
  EXPECT_EQ(Scores(), (ScoreTexts{"1020", "20", "0", "0"}));
}

INSTANTIATE_TEST_SUITE_P(
    Collisions, SameEmptyCell,
    ::testing::Values(
        MeetCase{"AlongARow", {10, 10, kRight}, {12, 10, kLeft}, {11, 10}},
        MeetCase{"AlongARowPlayer2FromTheLeft", {12, 10, kLeft}, {10, 10, kRight}, {11, 10}},
        MeetCase{"AlongAColumn", {10, 10, kDown}, {10, 12, kUp}, {10, 11}},
        MeetCase{"AlongAColumnPlayer2FromAbove", {10, 12, kUp}, {10, 10, kDown}, {10, 11}},
        MeetCase{"AtRightAngles", {10, 10, kRight}, {11, 9, kDown}, {11, 10}}),
    [](const auto& info) { return std::string(info.param.name); });

struct SwapCase {
  const char* name;
  Head player1, player2;
};
void PrintTo(const SwapCase& c, std::ostream* os) { *os << c.name; }

class SwappingCells : public EngineTestWithParam<SwapCase> {};

// Each head enters the cell the other wrote on an earlier tick: both die.
TEST_P(SwappingCells, BothDie) {
  const SwapCase& c = GetParam();
  StartGame(2);
  PlaceHead(1, c.player1);
  PlaceHead(2, c.player2);
  const std::size_t boxes = canvas.boxes.size();

  Tick();

  EXPECT_TRUE(Player(1).Dead);
  EXPECT_TRUE(Player(2).Dead);
  EXPECT_EQ(Player(1).X, c.player2.x);
  EXPECT_EQ(Player(1).Y, c.player2.y);
  EXPECT_EQ(Cell(c.player2.x, c.player2.y), 1);
  EXPECT_EQ(Cell(c.player1.x, c.player1.y), 2);
  EXPECT_EQ(canvas.boxes.size(), boxes);
  EXPECT_EQ(game.Texts().Label2, "No-one wins!");
  EXPECT_EQ(Scores(), (ScoreTexts{"20", "20", "0", "0"}));
}

INSTANTIATE_TEST_SUITE_P(Collisions, SwappingCells,
                         ::testing::Values(SwapCase{"AlongARow", {10, 10, kRight}, {11, 10, kLeft}},
                                           SwapCase{
                                               "AlongAColumn", {10, 10, kDown}, {10, 11, kUp}}),
                         [](const auto& info) { return std::string(info.param.name); });

struct EdgeCase {
  const char* name;
  Head from;
  Spot to;
  bool dies;
};
void PrintTo(const EdgeCase& c, std::ostream* os) { *os << c.name; }

class ArenaEdges : public EngineTestWithParam<EdgeCase> {};

// The outer rows and columns are inside the arena; one step beyond kills the
// head without writing or painting anything.
TEST_P(ArenaEdges, LeavingTheArenaKills) {
  const EdgeCase& c = GetParam();
  StartGame(2);
  PlaceHead(1, c.from);
  const int cells = NonEmptyCells();
  const std::size_t boxes = canvas.boxes.size();

  Tick();

  EXPECT_EQ(Player(1).X, c.to.x);
  EXPECT_EQ(Player(1).Y, c.to.y);
  EXPECT_EQ(Player(1).Dead, c.dies);
  EXPECT_EQ(Score(1), "20");  // the fatal move is paid too
  if (c.dies) {
    EXPECT_EQ(NonEmptyCells(), cells + 1);  // player 2's new cell only
    EXPECT_EQ(canvas.boxes.size(), boxes + 1);
    EXPECT_EQ(game.Texts().Label2, "Player 2 wins!");
  } else {
    EXPECT_EQ(Cell(c.to.x, c.to.y), 1);
    EXPECT_EQ(canvas.LastPaintOfCell(c.to.x, c.to.y), (Rgb{0, 171, 0}));
    EXPECT_EQ(State(), GameState::Playing);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Collisions, ArenaEdges,
    ::testing::Values(EdgeCase{"UpOffRow1", {10, 1, kUp}, {10, 0}, true},
                      EdgeCase{"DownOffRow50", {10, 50, kDown}, {10, 51}, true},
                      EdgeCase{"LeftOffColumn1", {1, 10, kLeft}, {0, 10}, true},
                      EdgeCase{"RightOffColumn80", {80, 10, kRight}, {81, 10}, true},
                      EdgeCase{"UpOffTopLeftCorner", {1, 1, kUp}, {1, 0}, true},
                      EdgeCase{"RightOffBottomRightCorner", {80, 50, kRight}, {81, 50}, true},
                      EdgeCase{"AlongRow1", {10, 1, kLeft}, {9, 1}, false},
                      EdgeCase{"AlongRow50", {10, 50, kRight}, {11, 50}, false},
                      EdgeCase{"AlongColumn1", {1, 10, kUp}, {1, 9}, false},
                      EdgeCase{"AlongColumn80", {80, 10, kDown}, {80, 11}, false},
                      EdgeCase{"IntoTopLeftCorner", {2, 1, kLeft}, {1, 1}, false},
                      EdgeCase{"IntoBottomRightCorner", {79, 50, kRight}, {80, 50}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Entering a taken cell kills, whoever's trail it is; the cell takes the
// dead head's number but keeps the colour it was painted with.
TEST(Collisions, EnteringATrailKills) {
  struct Case {
    const char* name;
    int owner;
    Rgb painted;  // at PulseStep 0, as the trail was laid
  };
  const Case cases[] = {{"own trail", 1, {0, 159, 0}}, {"player 2's trail", 2, {159, 80, 159}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameHarness h;
    h.StartGame(2);
    h.game.SetArenaPoint(11, 10, static_cast<std::int16_t>(c.owner));
    h.game.RedrawArenaPoint(11, 10);
    h.PlaceHead(1, {10, 10, kRight});

    h.Tick();

    EXPECT_TRUE(h.Player(1).Dead);
    EXPECT_EQ(h.Cell(11, 10), 1);
    EXPECT_EQ(h.canvas.LastPaintOfCell(11, 10), c.painted);
    EXPECT_EQ(h.game.Texts().Label2, "Player 2 wins!");
  }
}

// In a 3-player game the round goes on after one death. The dead head stays
// where it died and earns nothing more, but it is still steered, and a head
// that died inside the arena writes its number there again each tick.
TEST(Collisions, DeadHeadStaysWhereItDied) {
  struct Case {
    const char* name;
    Head from;
    Spot diedAt;
    std::optional<int> trailOwner;  // the taken cell it runs into, if any
  };
  const Case cases[] = {
      {"left the arena", {10, 1, kUp}, {10, 0}, std::nullopt},
      {"ran into a trail", {10, 10, kRight}, {11, 10}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameHarness h;
    h.StartGame(3);
    if (c.trailOwner)
      h.game.SetArenaPoint(c.diedAt.x, c.diedAt.y, static_cast<std::int16_t>(*c.trailOwner));
    h.PlaceHead(1, c.from);
    h.Tick();
    ASSERT_TRUE(h.Player(1).Dead);
    ASSERT_EQ(h.State(), GameState::Playing);
    const int cells = h.NonEmptyCells();
    const std::size_t boxes = h.canvas.boxes.size();

    // S then A: down is refused while heading up, left is taken either way.
    h.Press({vk::kS, vk::kA});
    ASSERT_EQ(h.Player(1).KeyQueue, "34");
    if (c.trailOwner)
      h.game.SetArenaPoint(c.diedAt.x, c.diedAt.y, static_cast<std::int16_t>(*c.trailOwner));
    h.Tick(2);

    EXPECT_EQ(h.Player(1).KeyQueue, "");
    EXPECT_EQ(h.Player(1).Direction, kLeft);
    EXPECT_EQ(h.Player(1).X, c.diedAt.x);
    EXPECT_EQ(h.Player(1).Y, c.diedAt.y);
    EXPECT_TRUE(h.Player(1).Dead);
    EXPECT_EQ(h.Score(1), "20");
    EXPECT_EQ(h.Score(2), "40");
    if (c.trailOwner) {
      EXPECT_EQ(h.Cell(c.diedAt.x, c.diedAt.y), 1);
    }
    // Players 2 and 3 wrote and painted two cells each; player 1 nothing.
    EXPECT_EQ(h.NonEmptyCells(), cells + 4);
    EXPECT_EQ(h.canvas.boxes.size(), boxes + 4);
    EXPECT_EQ(h.State(), GameState::Playing);
  }
}

}  // namespace
}  // namespace zorbicle::test
