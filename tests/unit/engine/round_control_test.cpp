// The command keys polled by the tick: new games, next rounds, pause, resume
// and reset, and what the caption and the result label show meanwhile.
#include <string>
#include <vector>

#include "game_harness.h"

namespace zorbicle::test {
namespace {

using ScoreTexts = std::vector<std::string>;

struct StartCase {
  const char* name;
  std::vector<int> held;
  int playerCount;
  ScoreTexts scores;  // after the starting tick, which also makes the first move
};

// After a short round player 2 won (scores 30 and 1030), the first of F4, F3,
// F2, SPACE that is held starts exactly one game or round.
TEST(RoundControl, FirstOfF4F3F2SpaceWins) {
  const std::vector<StartCase> cases = {
      {"F4 F3 F2 SPACE", {vk::kF4, vk::kF3, vk::kF2, vk::kSpace}, 4, {"10", "10", "10", "10"}},
      {"F4 F2", {vk::kF4, vk::kF2}, 4, {"10", "10", "10", "10"}},
      {"F3 F2 SPACE", {vk::kF3, vk::kF2, vk::kSpace}, 3, {"10", "10", "10", "0"}},
      {"F3 SPACE", {vk::kF3, vk::kSpace}, 3, {"10", "10", "10", "0"}},
      {"F2 SPACE", {vk::kF2, vk::kSpace}, 2, {"10", "10", "0", "0"}},
      {"SPACE alone: next round, scores carried", {vk::kSpace}, 2, {"40", "1040", "0", "0"}},
  };
  for (const StartCase& c : cases) {
    SCOPED_TRACE(c.name);
    GameHarness h;
    h.PlayShortTwoPlayerRound();
    ASSERT_EQ(h.State(), GameState::Idle);
    ASSERT_EQ(h.Scores(), (ScoreTexts{"30", "1030", "0", "0"}));

    for (int key : c.held) h.input.held.insert(key);
    h.Tick();

    EXPECT_EQ(h.State(), GameState::Playing);
    EXPECT_EQ(h.PlayerCount(), c.playerCount);
    EXPECT_EQ(h.Scores(), c.scores);
    EXPECT_EQ(h.Caption(), kPlayingCaption);
    // One round, one first move: player 1 is one cell right of its start.
    EXPECT_EQ(h.Player(1).X, 3);
    EXPECT_EQ(h.Player(1).Y, 2);
  }
}

// SPACE with no game chosen ends the tick at the round start: not even an F12
// held with it is acted on, so the canvas is not cleared.
TEST(RoundControl, SpaceWithNoGameChosenEndsTheTick) {
  struct Case {
    const char* name;
    bool resetFirst;
  };
  for (const Case c : {Case{"before any game", false}, Case{"after F12 ended a game", true}}) {
    SCOPED_TRACE(c.name);
    GameHarness h;
    if (c.resetFirst) {
      h.PlayShortTwoPlayerRound();
      h.TickHolding({vk::kF12});
    }
    const int clears = h.canvas.clears;
    const std::size_t boxes = h.canvas.boxes.size();

    h.TickHolding({vk::kSpace, vk::kF12});
    h.TickHolding({vk::kSpace, vk::kP});

    EXPECT_EQ(h.State(), GameState::Idle);
    EXPECT_EQ(h.PlayerCount(), 0);
    EXPECT_EQ(h.Caption(), kIdleCaption);
    EXPECT_EQ(h.canvas.clears, clears);
    EXPECT_EQ(h.canvas.boxes.size(), boxes);
    EXPECT_EQ(h.Scores(), (ScoreTexts{"0", "0", "0", "0"}));
  }
}

struct HeldThroughRoundCase {
  const char* name;
  int key;
  int nextPlayerCount;
  ScoreTexts nextScores;  // after the tick that follows the round's end
};
void PrintTo(const HeldThroughRoundCase& c, std::ostream* os) { *os << c.name; }

class HeldThroughRound : public EngineTestWithParam<HeldThroughRoundCase> {};

// F2, F3, F4 and SPACE do nothing while a round runs; held on, they act on the
// first tick after it ends.
TEST_P(HeldThroughRound, ActsOnlyOnceTheRoundIsOver) {
  const HeldThroughRoundCase& c = GetParam();
  StartGame(2);
  input.held.insert(c.key);

  Tick(37);  // 38 moves: players 1 and 2 are now neighbours on row 2
  ASSERT_EQ(State(), GameState::Playing);
  EXPECT_EQ(PlayerCount(), 2);
  EXPECT_EQ(Scores(), (ScoreTexts{"380", "380", "0", "0"}));
  EXPECT_EQ(Player(1).X, 40);
  EXPECT_EQ(canvas.clears, 1);

  Tick();
  ASSERT_EQ(State(), GameState::Idle);
  EXPECT_EQ(game.Texts().Label2, "No-one wins!");

  Tick();
  EXPECT_EQ(State(), GameState::Playing);
  EXPECT_EQ(PlayerCount(), c.nextPlayerCount);
  EXPECT_EQ(Scores(), c.nextScores);
  EXPECT_EQ(canvas.clears, 2);
}

INSTANTIATE_TEST_SUITE_P(
    CommandKeys, HeldThroughRound,
    ::testing::Values(HeldThroughRoundCase{"Space", vk::kSpace, 2, {"400", "400", "0", "0"}},
                      HeldThroughRoundCase{"F2", vk::kF2, 2, {"10", "10", "0", "0"}},
                      HeldThroughRoundCase{"F3", vk::kF3, 3, {"10", "10", "10", "0"}},
                      HeldThroughRoundCase{"F4", vk::kF4, 4, {"10", "10", "10", "10"}}),
    [](const auto& info) { return std::string(info.param.name); });

using RoundControlTest = EngineTest;

TEST_F(RoundControlTest, F12WhilePlayingAbandonsTheRound) {
  StartGame(3);
  Tick(5);
  ASSERT_EQ(Player(1).X, 8);
  ASSERT_GT(NonEmptyCells(), 0);
  const int clears = canvas.clears;

  TickHolding({vk::kF12});

  EXPECT_EQ(State(), GameState::Idle);
  EXPECT_EQ(Caption(), kIdleCaption);
  EXPECT_EQ(PlayerCount(), 0);
  EXPECT_EQ(Scores(), (ScoreTexts{"0", "0", "0", "0"}));
  EXPECT_EQ(canvas.clears, clears + 1);
  EXPECT_EQ(NonEmptyCells(), 0);
  EXPECT_FALSE(game.Texts().Label2Visible);
  // The reset comes before the moves and leaves the records alone.
  EXPECT_EQ(Player(1).X, 8);
  EXPECT_EQ(Player(1).Y, 2);

  // No game is chosen any more, so SPACE does nothing.
  TickHolding({vk::kSpace});
  EXPECT_EQ(State(), GameState::Idle);
  EXPECT_EQ(canvas.clears, clears + 1);
}

TEST_F(RoundControlTest, F12WhileIdleHidesTheResultAndRepeatsWhileHeld) {
  PlayShortTwoPlayerRound();
  ASSERT_TRUE(game.Texts().Label2Visible);
  const int clears = canvas.clears;

  input.held.insert(vk::kF12);
  Tick();
  EXPECT_FALSE(game.Texts().Label2Visible);
  EXPECT_EQ(game.Texts().Label2, "Player 2 wins!");  // hidden, not emptied
  EXPECT_EQ(Scores(), (ScoreTexts{"0", "0", "0", "0"}));
  EXPECT_EQ(PlayerCount(), 0);
  EXPECT_EQ(NonEmptyCells(), 0);
  EXPECT_EQ(canvas.clears, clears + 1);

  Tick(2);
  EXPECT_EQ(canvas.clears, clears + 3);
  EXPECT_EQ(Caption(), kIdleCaption);
}

// Only SPACE leaves Paused: the other command keys are ignored there.
TEST(RoundControl, OnlySpaceActsWhilePaused) {
  struct Case {
    const char* name;
    int key;
  };
  const Case cases[] = {
      {"F2", vk::kF2}, {"F3", vk::kF3}, {"F4", vk::kF4}, {"F12", vk::kF12}, {"P", vk::kP}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameHarness h;
    h.StartGame(2);
    h.Tick(2);
    h.TickHolding({vk::kP});
    ASSERT_EQ(h.State(), GameState::Paused);
    const int pulse = h.game.Model().PulseStep;
    const int clears = h.canvas.clears;

    h.input.held.insert(c.key);
    h.Tick(3);

    EXPECT_EQ(h.State(), GameState::Paused);
    EXPECT_EQ(h.Caption(), kPausedCaption);
    EXPECT_EQ(h.PlayerCount(), 2);
    EXPECT_EQ(h.Scores(), (ScoreTexts{"30", "30", "0", "0"}));
    EXPECT_EQ(h.Player(1).X, 5);
    EXPECT_EQ(h.game.Model().PulseStep, pulse);
    EXPECT_EQ(h.canvas.clears, clears);
  }
}

// SPACE and F12 held while paused: the resume comes first, so the reset
// then finds the round playing and abandons it.
TEST_F(RoundControlTest, SpaceAndF12WhilePausedResumeThenReset) {
  StartGame(2);
  TickHolding({vk::kP});
  ASSERT_EQ(State(), GameState::Paused);

  TickHolding({vk::kSpace, vk::kF12});

  EXPECT_EQ(State(), GameState::Idle);
  EXPECT_EQ(Caption(), kIdleCaption);
  EXPECT_EQ(PlayerCount(), 0);
  EXPECT_EQ(Scores(), (ScoreTexts{"0", "0", "0", "0"}));
  EXPECT_EQ(Player(1).X, 3);
}

// A pause holds until SPACE: letting go of P or getting the focus back does
// not resume the round.
TEST(RoundControl, PauseLastsUntilSpace) {
  struct Case {
    const char* name;
    bool byFocus;
  };
  for (const Case c : {Case{"paused by P", false}, Case{"paused by losing the focus", true}}) {
    SCOPED_TRACE(c.name);
    GameHarness h;
    h.StartGame(2);
    if (c.byFocus) {
      h.input.foreground = false;
      h.Tick();
      h.input.foreground = true;
    } else {
      h.TickHolding({vk::kP});
    }
    ASSERT_EQ(h.State(), GameState::Paused);
    EXPECT_EQ(h.Caption(), kPausedCaption);

    h.Tick(4);
    EXPECT_EQ(h.State(), GameState::Paused);
    EXPECT_EQ(h.Caption(), kPausedCaption);
    EXPECT_EQ(h.Player(1).X, 3);

    h.TickHolding({vk::kSpace});
    EXPECT_EQ(h.State(), GameState::Playing);
    EXPECT_EQ(h.Caption(), kPlayingCaption);
    EXPECT_EQ(h.Player(1).X, 4);  // the resuming tick moves
  }
}

TEST_F(RoundControlTest, PauseAndSpaceHeldTogetherKeepTheRoundRunning) {
  StartGame(2);
  input.held = {vk::kP, vk::kSpace};
  for (int tick = 1; tick <= 5; ++tick) {
    SCOPED_TRACE(tick);
    Tick();
    EXPECT_EQ(State(), GameState::Playing);
    EXPECT_EQ(Caption(), kPlayingCaption);
    EXPECT_EQ(Player(1).X, 3 + tick);
  }
}

// A paused tick moves nothing and does not step the pulse; the resuming tick
// does not step it either, and turns queued before the pause wait for it.
TEST_F(RoundControlTest, PauseFreezesPulseAndQueuedTurns) {
  StartGame(2);  // first cell painted at PulseStep 0
  Tick();        // PulseStep 1
  Press({vk::kS});
  TickHolding({vk::kP});  // steps the pulse to 2, then pauses before any move
  ASSERT_EQ(State(), GameState::Paused);
  EXPECT_EQ(game.Model().PulseStep, 2);
  EXPECT_EQ(Player(1).KeyQueue, "3");
  Tick(3);
  EXPECT_EQ(game.Model().PulseStep, 2);
  EXPECT_EQ(Player(1).X, 4);

  TickHolding({vk::kSpace});
  EXPECT_EQ(game.Model().PulseStep, 2);
  EXPECT_EQ(Player(1).KeyQueue, "");
  EXPECT_EQ(Player(1).X, 4);
  EXPECT_EQ(Player(1).Y, 3);
  EXPECT_EQ(canvas.LastPaintOfCell(4, 3), (Rgb{0, 183, 0}));
}

// With P held, a new game pauses before its first move; a next round started
// by SPACE is paused and resumed in the same tick and makes its first move.
TEST(RoundControl, RoundStartedWithPHeld) {
  struct Case {
    const char* name;
    int startKey;
    GameState state;
    const char* caption;
    int player1X;
    ScoreTexts scores;
  };
  const Case cases[] = {
      {"F2", vk::kF2, GameState::Paused, kPausedCaption, 2, {"0", "0", "0", "0"}},
      {"F4", vk::kF4, GameState::Paused, kPausedCaption, 2, {"0", "0", "0", "0"}},
      {"SPACE", vk::kSpace, GameState::Playing, kPlayingCaption, 3, {"40", "1040", "0", "0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameHarness h;
    h.PlayShortTwoPlayerRound();
    const std::size_t boxes = h.canvas.boxes.size();

    h.TickHolding({c.startKey, vk::kP});

    EXPECT_EQ(h.State(), c.state);
    EXPECT_EQ(h.Caption(), c.caption);
    EXPECT_EQ(h.Player(1).X, c.player1X);
    EXPECT_EQ(h.Scores(), c.scores);
    EXPECT_EQ(h.canvas.boxes.size() > boxes, c.state == GameState::Playing);
  }
}

// A new game and F12 in the same tick: started in the round start, reset
// before any move.
TEST(RoundControl, NewGameAndF12InOneTickEndIdle) {
  for (const int key : {vk::kF2, vk::kF3, vk::kF4}) {
    SCOPED_TRACE(key);
    GameHarness h;
    h.PlayShortTwoPlayerRound();

    h.TickHolding({key, vk::kF12});

    EXPECT_EQ(h.State(), GameState::Idle);
    EXPECT_EQ(h.PlayerCount(), 0);
    EXPECT_EQ(h.Scores(), (ScoreTexts{"0", "0", "0", "0"}));
    EXPECT_EQ(h.Caption(), kIdleCaption);
    EXPECT_FALSE(h.game.Texts().Label2Visible);
    EXPECT_EQ(h.NonEmptyCells(), 0);
    // The round start wrote the start table; nothing moved after it.
    EXPECT_EQ(h.Player(1).X, 2);
    EXPECT_EQ(h.Player(1).Y, 2);
  }
}

TEST_F(RoundControlTest, CaptionAndResultLabelFollowTheGame) {
  EXPECT_EQ(Caption(), kIdleCaption);
  EXPECT_FALSE(game.Texts().Label2Visible);

  StartGame(2);
  EXPECT_EQ(Caption(), kPlayingCaption);
  TickHolding({vk::kP});
  EXPECT_EQ(Caption(), kPausedCaption);
  TickHolding({vk::kSpace});
  EXPECT_EQ(Caption(), kPlayingCaption);

  Press({vk::kW});
  Tick(2);  // player 1 turns up and leaves the arena
  EXPECT_EQ(State(), GameState::Idle);
  EXPECT_EQ(Caption(), kIdleCaption);
  EXPECT_TRUE(game.Texts().Label2Visible);
  EXPECT_EQ(game.Texts().Label2, "Player 2 wins!");

  TickHolding({vk::kSpace});  // the next round empties and hides the result
  EXPECT_EQ(Caption(), kPlayingCaption);
  EXPECT_FALSE(game.Texts().Label2Visible);
  EXPECT_EQ(game.Texts().Label2, "");
}

// Every round start puts all four records on their starts, but only the
// players in the game get their queues emptied and their deaths forgotten.
TEST_F(RoundControlTest, RoundStartResetsRecords) {
  StartGame(2);
  Press({vk::kW, vk::kUp, vk::kNumPad4});  // player 1 up; players 3 and 4 are not playing
  Tick(2);
  ASSERT_EQ(State(), GameState::Idle);
  ASSERT_TRUE(Player(1).Dead);
  Player(2).KeyQueue = "3";
  Player(3).X = 40;
  Player(4).Direction = kUp;

  TickHolding({vk::kSpace});

  const StartPosition starts[] = {{3, 2, kRight}, {78, 2, kLeft}, {2, 49, kRight}, {79, 49, kLeft}};
  for (int p = 1; p <= 4; ++p) {
    SCOPED_TRACE(p);
    EXPECT_EQ(Player(p).X, starts[p - 1].X);  // players 1 and 2 have made their first move
    EXPECT_EQ(Player(p).Y, starts[p - 1].Y);
    EXPECT_EQ(Player(p).Direction, starts[p - 1].Direction);
    EXPECT_FALSE(Player(p).Dead);
  }
  EXPECT_EQ(Player(2).KeyQueue, "");
  EXPECT_EQ(Player(3).KeyQueue, "1");
  EXPECT_EQ(Player(4).KeyQueue, "4");

  TickHolding({vk::kF12});
  TickHolding({vk::kF3});
  EXPECT_EQ(Player(3).KeyQueue, "");
  EXPECT_EQ(Player(4).KeyQueue, "4");
}

}  // namespace
}  // namespace zorbicle::test
