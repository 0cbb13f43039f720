// The arena's drawing surface: a persistent 480 x 300 image over the
// background picture. Only the arena drawing paints on it.
#pragma once

#include "engine/model.h"

namespace zorbicle {

class ArenaCanvas {
 public:
  virtual ~ArenaCanvas() = default;
  // Back to the background picture alone.
  virtual void Clear() = 0;
  // A box of one colour from (x1, y1) to (x2, y2), both corners included.
  virtual void Box(int x1, int y1, int x2, int y2, Rgb colour) = 0;
};

}  // namespace zorbicle
