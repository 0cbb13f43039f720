// Steering: key-downs queue turn requests, repeated requests fold at the front
// of a queue, and each tick takes one request per player, refusing reversals.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "game_harness.h"

namespace zorbicle::test {
namespace {

struct KeyCase {
  int code;
  int player;
  const char* queued;
};

// Every steering key by its virtual-key code, pressed in a 2-player game:
// players 3 and 4, who are not playing, get their requests all the same.
TEST(SteeringKeys, EachKeyQueuesItsPlayersTurn) {
  const KeyCase keys[] = {
      {87, 1, "1"},  {68, 1, "2"},  {83, 1, "3"},  {65, 1, "4"}, {73, 2, "1"},  {76, 2, "2"},
      {75, 2, "3"},  {74, 2, "4"},  {38, 3, "1"},  {39, 3, "2"}, {40, 3, "3"},  {37, 3, "4"},
      {104, 4, "1"}, {102, 4, "2"}, {101, 4, "3"}, {98, 4, "3"}, {100, 4, "4"},
  };
  for (const KeyCase& key : keys) {
    for (const std::int16_t shift : {0, 1, 2, 4}) {
      SCOPED_TRACE(::testing::Message() << "key " << key.code << " shift " << shift);
      GameHarness h;
      h.StartGame(2);
      h.Press({key.code}, shift);
      for (int p = 1; p <= 4; ++p) {
        EXPECT_EQ(h.Player(p).KeyQueue, p == key.player ? key.queued : "") << "player " << p;
      }
    }
  }
}

TEST(SteeringKeys, OtherKeysQueueNothing) {
  // P, SPACE, F2, F12, Q, keypad 0, 1, 3, 7, 9 and a code no key has.
  const int others[] = {80, 32, 113, 123, 81, 96, 97, 99, 103, 105, 999};
  GameHarness h;
  h.StartGame(4);
  for (const int code : others) {
    SCOPED_TRACE(code);
    h.Press({code});
    for (int p = 1; p <= 4; ++p) EXPECT_EQ(h.Player(p).KeyQueue, "") << "player " << p;
  }
}

struct FoldCase {
  const char* name;
  std::vector<int> keys;
  int player;
  const char* queue;
};

// Presses between two ticks: equal requests fold only at a queue's front.
TEST(SteeringKeys, RepeatedRequestsFoldAtTheFront) {
  const FoldCase cases[] = {
      {"W W", {vk::kW, vk::kW}, 1, "1"},
      {"W W W W", {vk::kW, vk::kW, vk::kW, vk::kW}, 1, "1"},
      {"W D W", {vk::kW, vk::kD, vk::kW}, 1, "121"},
      {"W D D", {vk::kW, vk::kD, vk::kD}, 1, "122"},
      {"D W W", {vk::kD, vk::kW, vk::kW}, 1, "211"},
      {"W W D D", {vk::kW, vk::kW, vk::kD, vk::kD}, 1, "122"},
      {"keypad 5 then 2", {vk::kNumPad5, vk::kNumPad2}, 4, "3"},
      {"keypad 2 then 8", {vk::kNumPad2, vk::kNumPad8}, 4, "31"},
  };
  for (const FoldCase& c : cases) {
    SCOPED_TRACE(c.name);
    GameHarness h;
    h.StartGame(4);
    for (const int key : c.keys) h.Press({key});
    EXPECT_EQ(h.Player(c.player).KeyQueue, c.queue);
  }
}

// W D D D queues 1, 2, 2, 2. Once a tick has taken the 1, the next key-down of
// any key, in any state, folds the 2s now at the front into one.
TEST(SteeringKeys, FrontFoldsOnTheNextKeyDownAfterATick) {
  struct Case {
    const char* name;
    bool paused;
    int key;
    const char* player1Queue;
  };
  const Case cases[] = {
      {"key outside the table", false, vk::kQ, "2"},
      {"another player's key", false, vk::kI, "2"},
      {"player 1's own key, appended before folding", false, vk::kW, "21"},
      {"player 1's key while paused", true, vk::kW, "2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameHarness h;
    h.StartGame(2);
    h.Press({vk::kW, vk::kD, vk::kD, vk::kD});
    ASSERT_EQ(h.Player(1).KeyQueue, "1222");
    h.Tick();
    ASSERT_EQ(h.Player(1).KeyQueue, "222");
    if (c.paused) h.TickHolding({vk::kP});

    h.Press({c.key});

    EXPECT_EQ(h.Player(1).KeyQueue, c.player1Queue);
  }
}

TEST(SteeringKeys, WithoutAKeyDownBothRepeatsAreTaken) {
  GameHarness h;
  h.StartGame(2);
  h.Press({vk::kW, vk::kD, vk::kD});
  h.Tick();
  EXPECT_EQ(h.Player(1).KeyQueue, "22");
  h.Tick();
  EXPECT_EQ(h.Player(1).KeyQueue, "2");
  h.Tick();
  EXPECT_EQ(h.Player(1).KeyQueue, "");
  EXPECT_EQ(h.Player(1).Direction, kRight);
  EXPECT_EQ(h.Player(1).X, 5);
  EXPECT_EQ(h.Player(1).Y, 1);
}

// Outside a round nothing is queued, but the fronts of all four queues are
// still folded.
TEST(SteeringKeys, NothingQueuedOutsideARound) {
  struct Case {
    const char* name;
    void (*reach)(GameHarness&);
  };
  const Case cases[] = {
      {"idle before any game", [](GameHarness&) {}},
      {"idle after a round", [](GameHarness& h) { h.PlayShortTwoPlayerRound(); }},
      {"paused",
       [](GameHarness& h) {
         h.StartGame(4);
         h.TickHolding({vk::kP});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameHarness h;
    c.reach(h);
    ASSERT_NE(h.State(), GameState::Playing);
    for (int p = 1; p <= 4; ++p) h.Player(p).KeyQueue = "3344";

    h.Press({vk::kW, vk::kL, vk::kDown, vk::kNumPad5});

    for (int p = 1; p <= 4; ++p) EXPECT_EQ(h.Player(p).KeyQueue, "344") << "player " << p;
  }
}

TEST(SteeringKeys, PlayersOutsideTheGameAreNeverSteered) {
  GameHarness h;
  h.StartGame(2);
  h.Press({vk::kUp, vk::kNumPad8});
  h.Tick(3);
  for (const int p : {3, 4}) {
    SCOPED_TRACE(p);
    EXPECT_EQ(h.Player(p).KeyQueue, "1");
    EXPECT_EQ(h.Player(p).Y, 49);
  }
}

struct TurnCase {
  const char* name;
  Heading heading;
  const char* queue;
  std::vector<Heading> headings;  // after each tick
  int x, y;                       // where the head ends, from (40, 25)
};
void PrintTo(const TurnCase& c, std::ostream* os) { *os << c.name; }

class TakingTurns : public EngineTestWithParam<TurnCase> {};

// One request is taken per tick; a reversal is refused but still used up.
TEST_P(TakingTurns, OneRequestPerTick) {
  const TurnCase& c = GetParam();
  StartGame(2);
  PlaceHead(1, {40, 25, c.heading});
  Player(1).KeyQueue = c.queue;
  const std::string queue = c.queue;
  for (std::size_t i = 0; i < c.headings.size(); ++i) {
    SCOPED_TRACE(::testing::Message() << "tick " << i + 1);
    Tick();
    EXPECT_EQ(Player(1).Direction, c.headings[i]);
    EXPECT_EQ(Player(1).KeyQueue, queue.substr(std::min(queue.size(), i + 1)));
    EXPECT_FALSE(Player(1).Dead);
  }
  EXPECT_EQ(Player(1).X, c.x);
  EXPECT_EQ(Player(1).Y, c.y);
}

INSTANTIATE_TEST_SUITE_P(
    Steering, TakingTurns,
    ::testing::Values(TurnCase{"LoneReversalRefused", kRight, "4", {kRight}, 41, 25},
                      TurnCase{"UTurnInTwoTicks", kRight, "34", {kDown, kLeft}, 39, 26},
                      TurnCase{"TurnToPresentHeading", kRight, "2", {kRight}, 41, 25},
                      TurnCase{
                          "ThreeTurnsSteerThreeMoves", kRight, "141", {kUp, kLeft, kUp}, 39, 23},
                      TurnCase{"RefusedTurnCostsTheTick", kRight, "43", {kRight, kDown}, 41, 26},
                      TurnCase{"DownRefusedWhileUp", kUp, "3", {kUp}, 40, 24},
                      TurnCase{"UpRefusedWhileDown", kDown, "1", {kDown}, 40, 26},
                      TurnCase{"RightRefusedWhileLeft", kLeft, "2", {kLeft}, 39, 25},
                      TurnCase{"LeftTurnFromDown", kDown, "4", {kLeft}, 39, 25},
                      TurnCase{"EmptyQueueKeepsHeading", kUp, "", {kUp, kUp}, 40, 23}),
    [](const auto& info) { return std::string(info.param.name); });

// The round's start cell is never written, so a head may come back to it.
TEST(SteeringKeys, HeadReturnsToItsStartCell) {
  GameHarness h;
  h.StartGame(2);
  h.Press({vk::kS, vk::kA, vk::kW});
  ASSERT_EQ(h.Player(1).KeyQueue, "341");
  h.Tick(2);
  EXPECT_EQ(h.Player(1).X, 2);
  EXPECT_EQ(h.Player(1).Y, 3);
  EXPECT_EQ(h.Cell(2, 2), 0);
  EXPECT_FALSE(h.canvas.LastPaintOfCell(2, 2).has_value());

  h.Tick();

  EXPECT_EQ(h.Player(1).X, 2);
  EXPECT_EQ(h.Player(1).Y, 2);
  EXPECT_FALSE(h.Player(1).Dead);
  EXPECT_EQ(h.Cell(2, 2), 1);
  EXPECT_TRUE(h.canvas.LastPaintOfCell(2, 2).has_value());
  EXPECT_EQ(h.State(), GameState::Playing);
}

}  // namespace
}  // namespace zorbicle::test
