// The arena drawing: the grid and the canvas kept in step, a cell at a time.
#include <cmath>
#include <cstdlib>

#include "engine/game.h"

namespace zorbicle {

// Brightness runs from 159/255 at PulseStep 0 to full at +-8, computed in
// single precision and rounded half to even, as the painted colours expect.
Rgb PulseColour(Rgb full, std::int16_t pulseStep) {
  const float level = static_cast<float>(12 * std::abs(pulseStep) + 159);
  const float factor = level / 255.0f;
  const auto scale = [factor](std::uint8_t component) {
    const float product = static_cast<float>(component) * factor;
    return static_cast<std::uint8_t>(std::nearbyint(product));
  };
  return {scale(full.r), scale(full.g), scale(full.b)};
}

void Game::SetArenaPoint(int X, int Y, std::int16_t Value) { model_.Arena(X, Y) = Value; }

void Game::RedrawArenaPoint(int X, int Y) {
  const int p = model_.Arena(X, Y);
  const PlayerInfo& player = model_.Players(p);
  const Rgb full{static_cast<std::uint8_t>(player.Red), static_cast<std::uint8_t>(player.Green),
                 static_cast<std::uint8_t>(player.Blue)};
  canvas_.Box(CellSize * X - CellSize, CellSize * Y - CellSize, CellSize * X - 1, CellSize * Y - 1,
              PulseColour(full, model_.PulseStep));
}

void Game::ClearArena() {
  canvas_.Clear();
  for (int x = 1; x <= kArenaColumns; ++x) {
    for (int y = 1; y <= kArenaRows; ++y) model_.Arena(x, y) = 0;
  }
}

}  // namespace zorbicle
