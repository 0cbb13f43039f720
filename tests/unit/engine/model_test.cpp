// The game model at start-up, and the subscript checks that stop the game
// rather than let it touch a player or a cell that does not exist.
#include <stdexcept>
#include <string>
#include <vector>

#include "game_harness.h"

namespace zorbicle::test {
namespace {

TEST(GameModel, StartsIdleWithNoGame) {
  GameHarness h;
  EXPECT_EQ(h.State(), GameState::Idle);
  EXPECT_EQ(h.PlayerCount(), 0);
  EXPECT_EQ(h.game.Model().PulseStep, 0);
  EXPECT_EQ(h.Caption(), kIdleCaption);
  EXPECT_FALSE(h.game.Texts().Label2Visible);
  EXPECT_EQ(h.Scores(), (std::vector<std::string>{"0", "0", "0", "0"}));
  for (int p = 1; p <= 4; ++p) {
    EXPECT_EQ(h.Player(p).KeyQueue, "");
    EXPECT_FALSE(h.Player(p).Dead);
  }
  // Ticks with no key held change nothing.
  h.Tick(3);
  EXPECT_EQ(h.State(), GameState::Idle);
  EXPECT_EQ(h.canvas.clears, 0);
  EXPECT_TRUE(h.canvas.boxes.empty());
}

TEST(GameModel, SubscriptsOutOfRangeThrow) {
  GameHarness h;
  GameModel& m = h.game.Model();
  const GameModel& cm = m;
  for (const int p : {0, 5, -1}) {
    SCOPED_TRACE(p);
    EXPECT_THROW(m.Players(p), std::out_of_range);
    EXPECT_THROW(cm.Players(p), std::out_of_range);
  }
  const int outside[][2] = {{0, 1}, {81, 1}, {1, 0}, {1, 51}, {0, 0}, {81, 51}, {-1, 25}};
  for (const auto& xy : outside) {
    SCOPED_TRACE(::testing::Message() << "(" << xy[0] << ", " << xy[1] << ")");
    EXPECT_THROW(m.Arena(xy[0], xy[1]), std::out_of_range);
    EXPECT_THROW(cm.Arena(xy[0], xy[1]), std::out_of_range);
    EXPECT_THROW(h.game.SetArenaPoint(xy[0], xy[1], 1), std::out_of_range);
    EXPECT_THROW(h.game.RedrawArenaPoint(xy[0], xy[1]), std::out_of_range);
  }
  EXPECT_NO_THROW(m.Players(1));
  EXPECT_NO_THROW(m.Players(4));
  EXPECT_NO_THROW(m.Arena(1, 1));
  EXPECT_NO_THROW(m.Arena(80, 50));
  EXPECT_TRUE(h.canvas.boxes.empty());
}

// Painting a cell that holds no player number is a programming error too.
TEST(GameModel, PaintingAnEmptyCellThrows) {
  GameHarness h;
  EXPECT_THROW(h.game.RedrawArenaPoint(10, 10), std::out_of_range);
  h.game.SetArenaPoint(10, 10, 5);
  EXPECT_THROW(h.game.RedrawArenaPoint(10, 10), std::out_of_range);
  EXPECT_TRUE(h.canvas.boxes.empty());
}

}  // namespace
}  // namespace zorbicle::test
