// The arena drawing: cell boxes on the 480 x 300 canvas, the brightness pulse
// of freshly painted cells, and keeping the grid and the canvas in step.
#include <cstdint>
#include <vector>

#include "game_harness.h"

namespace zorbicle::test {
namespace {

struct PulseLevel {
  int step;
  int full;  // what a component of 255 becomes
  int half;  // what a component of 128 becomes
};

TEST(PulseColour, ScalesComponentsByTheSizeOfThePulse) {
  const PulseLevel levels[] = {
      {0, 159, 80},  {1, 171, 86},  {2, 183, 92},  {3, 195, 98},  {4, 207, 104},
      {5, 219, 110}, {6, 231, 116}, {7, 243, 122}, {8, 255, 128},
  };
  for (const PulseLevel& level : levels) {
    for (const int sign : {1, -1}) {
      const auto step = static_cast<std::int16_t>(sign * level.step);
      SCOPED_TRACE(step);
      const auto full = static_cast<std::uint8_t>(level.full);
      const auto half = static_cast<std::uint8_t>(level.half);
      EXPECT_EQ(PulseColour({255, 128, 0}, step), (Rgb{full, half, 0}));
      EXPECT_EQ(PulseColour({0, 255, 128}, step), (Rgb{0, full, half}));
    }
  }
}

struct CellPaint {
  int player;
  std::int16_t pulseStep;
  Rgb colour;
};

// Each player's colour at a few pulse steps, painted through the game.
TEST(ArenaDrawing, PaintsTheCellsPlayerAtTheCurrentPulse) {
  const CellPaint paints[] = {
      {1, 0, {0, 159, 0}},    {2, 0, {159, 80, 159}},   {3, 0, {0, 159, 159}},
      {4, 0, {159, 159, 0}},  {2, 4, {207, 104, 207}},  {2, -4, {207, 104, 207}},
      {1, 8, {0, 255, 0}},    {2, -8, {255, 128, 255}}, {3, 8, {0, 255, 255}},
      {4, -8, {255, 255, 0}},
  };
  for (const CellPaint& paint : paints) {
    SCOPED_TRACE(::testing::Message() << "player " << paint.player << " at " << paint.pulseStep);
    GameHarness h;
    h.game.Model().PulseStep = paint.pulseStep;
    h.game.SetArenaPoint(10, 20, static_cast<std::int16_t>(paint.player));
    h.game.RedrawArenaPoint(10, 20);
    EXPECT_EQ(h.canvas.LastPaintOfCell(10, 20), paint.colour);
    EXPECT_EQ(h.Cell(10, 20), paint.player);
  }
}

// PulseStep is 0 in the tick that starts a round, whatever it was before,
// then steps once a tick up to 8, wraps to -8 and climbs back to 0.
TEST(ArenaDrawing, FirstEighteenCellsOfARoundPulse) {
  const int levels[] = {159, 171, 183, 195, 207, 219, 231, 243, 255,
                        255, 243, 231, 219, 207, 195, 183, 171, 159};
  struct Case {
    const char* name;
    bool afterARound;
  };
  for (const Case c : {Case{"first round of a game", false}, Case{"next round", true}}) {
    SCOPED_TRACE(c.name);
    GameHarness h;
    h.StartGame(2);
    if (c.afterARound) {
      h.Tick(38);  // nobody steers: the round ends on its 39th tick
      ASSERT_EQ(h.State(), GameState::Idle);
      ASSERT_NE(h.game.Model().PulseStep, 0);
      h.TickHolding({vk::kSpace});
    }
    h.Tick(17);
    ASSERT_EQ(h.State(), GameState::Playing);
    for (int i = 0; i < 18; ++i) {
      const int x = 3 + i;  // player 1's cells along row 2
      SCOPED_TRACE(::testing::Message() << "cell (" << x << ", 2)");
      EXPECT_EQ(h.canvas.LastPaintOfCell(x, 2), (Rgb{0, static_cast<std::uint8_t>(levels[i]), 0}));
    }
    EXPECT_EQ(h.game.Model().PulseStep, 0);
  }
}

struct CellBox {
  int x, y;
  PaintedBox box;
};

TEST(ArenaDrawing, CellCoversItsSixBySixSquare) {
  const CellBox cells[] = {
      {1, 1, {0, 0, 5, 5, {}}},
      {80, 50, {474, 294, 479, 299, {}}},
      {3, 2, {12, 6, 17, 11, {}}},
  };
  for (const CellBox& cell : cells) {
    SCOPED_TRACE(::testing::Message() << "cell (" << cell.x << ", " << cell.y << ")");
    GameHarness h;
    h.game.SetArenaPoint(cell.x, cell.y, 1);
    h.game.RedrawArenaPoint(cell.x, cell.y);
    ASSERT_EQ(h.canvas.boxes.size(), 1u);
    const PaintedBox& box = h.canvas.boxes[0];
    EXPECT_EQ(box.x1, cell.box.x1);
    EXPECT_EQ(box.y1, cell.box.y1);
    EXPECT_EQ(box.x2, cell.box.x2);
    EXPECT_EQ(box.y2, cell.box.y2);
  }
}

// The 80 x 50 cells tile the canvas: every pixel is painted exactly once.
TEST(ArenaDrawing, CellsTileTheCanvasExactly) {
  GameHarness h(/*rasterise=*/true);
  for (int x = 1; x <= kArenaColumns; ++x) {
    for (int y = 1; y <= kArenaRows; ++y) {
      h.game.SetArenaPoint(x, y, static_cast<std::int16_t>(1 + (x + y) % 4));
      h.game.RedrawArenaPoint(x, y);
    }
  }
  int wrong = 0;
  for (int y = 0; y < RecordingCanvas::kHeight; ++y) {
    for (int x = 0; x < RecordingCanvas::kWidth; ++x) {
      if (h.canvas.At(x, y).paints != 1) ++wrong;
    }
  }
  EXPECT_EQ(wrong, 0) << "pixels painted other than once";
  // The bottom-right pixel belongs to cell (80, 50), player 1 + 130 % 4 = 3.
  EXPECT_EQ(h.canvas.At(479, 299).colour, (Rgb{0, 159, 159}));
}

TEST(ArenaDrawing, WritingAnOccupiedCellPaintsNothing) {
  GameHarness h;
  h.game.SetArenaPoint(5, 5, 2);
  h.game.RedrawArenaPoint(5, 5);
  h.game.SetArenaPoint(5, 5, 4);
  EXPECT_EQ(h.Cell(5, 5), 4);
  EXPECT_EQ(h.canvas.boxes.size(), 1u);
  EXPECT_EQ(h.canvas.LastPaintOfCell(5, 5), (Rgb{159, 80, 159}));
}

TEST(ArenaDrawing, ClearEmptiesEveryCellAndTheCanvas) {
  GameHarness h(/*rasterise=*/true);
  const int corners[][2] = {{1, 1}, {80, 1}, {1, 50}, {80, 50}, {40, 25}};
  for (const auto& c : corners) {
    h.game.SetArenaPoint(c[0], c[1], 3);
    h.game.RedrawArenaPoint(c[0], c[1]);
  }
  h.game.ClearArena();
  EXPECT_EQ(h.NonEmptyCells(), 0);
  EXPECT_EQ(h.canvas.clears, 1);
  EXPECT_EQ(h.canvas.At(479, 299).paints, 0);
  EXPECT_EQ(h.canvas.At(0, 0).paints, 0);
}

}  // namespace
}  // namespace zorbicle::test
