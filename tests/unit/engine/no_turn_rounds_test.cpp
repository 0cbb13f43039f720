// Rounds in which nobody steers: players 1 and 2 meet head-on on row 2, and
// players 3 and 4 on row 49, and swap cells on the 39th tick.
#include <string>
#include <vector>

#include "game_harness.h"

namespace zorbicle::test {
namespace {

using ScoreTexts = std::vector<std::string>;

struct NoTurnCase {
  const char* name;
  int players;
  const char* result;
  ScoreTexts firstRound;
  ScoreTexts secondRound;
};
void PrintTo(const NoTurnCase& c, std::ostream* os) { *os << c.name; }

class NoTurnRound : public EngineTestWithParam<NoTurnCase> {};

TEST_P(NoTurnRound, EndsOnTheThirtyNinthTick) {
  const NoTurnCase& c = GetParam();
  StartGame(c.players);
  Tick(37);
  ASSERT_EQ(State(), GameState::Playing) << "the round ended early";

  Tick();

  EXPECT_EQ(State(), GameState::Idle);
  EXPECT_EQ(Caption(), kIdleCaption);
  EXPECT_TRUE(game.Texts().Label2Visible);
  EXPECT_EQ(game.Texts().Label2, c.result);
  EXPECT_EQ(Scores(), c.firstRound);
  // Players 1 and 2 swapped cells and both died there.
  EXPECT_TRUE(Player(1).Dead);
  EXPECT_TRUE(Player(2).Dead);
  EXPECT_EQ(Player(1).X, 41);
  EXPECT_EQ(Player(2).X, 40);
}

// The next round, started with SPACE, plays the same way on top of the
// carried-over scores.
TEST_P(NoTurnRound, ScoresCarryOverToTheNextRound) {
  const NoTurnCase& c = GetParam();
  StartGame(c.players);
  Tick(38);
  ASSERT_EQ(State(), GameState::Idle);

  TickHolding({vk::kSpace});
  EXPECT_EQ(PlayerCount(), c.players);
  Tick(37);
  ASSERT_EQ(State(), GameState::Playing);
  Tick();

  EXPECT_EQ(State(), GameState::Idle);
  EXPECT_EQ(game.Texts().Label2, c.result);
  EXPECT_EQ(Scores(), c.secondRound);
}

INSTANTIATE_TEST_SUITE_P(
    Players, NoTurnRound,
    ::testing::Values(
        NoTurnCase{"Two", 2, "No-one wins!", {"390", "390", "0", "0"}, {"780", "780", "0", "0"}},
        NoTurnCase{
            "Three", 3, "Player 3 wins!", {"390", "390", "1390", "0"}, {"780", "780", "2780", "0"}},
        NoTurnCase{
            "Four", 4, "No-one wins!", {"390", "390", "390", "390"}, {"780", "780", "780", "780"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zorbicle::test
