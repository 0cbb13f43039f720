/*
 * Expands the corner points of two trails into lists of neighbouring cells, then flattens those
 * into one grid of colours that fade towards the tails. The tile's shade depends on position
 * alone.
 */
#include "tools/asset_generator/icon_design.h"

#include <initializer_list>

namespace zorbicle::asset_generator {
namespace {

// The cells from the first corner through each of the others in turn.
std::vector<IconCell> TrailPath(std::initializer_list<IconCell> corners) {
  std::vector<IconCell> path;
  auto it = corners.begin();
  IconCell at = *it;
  path.push_back(at);
  for (++it; it != corners.end(); ++it) {
    while (at.x != it->x || at.y != it->y) {
      // Each difference of comparisons is -1, 0 or 1, so the walk lands exactly on the corner:
      // from (1, 7) to (1, 2), y drops by one five times.
      at.x += (it->x > at.x) - (it->x < at.x);
      at.y += (it->y > at.y) - (it->y < at.y);
      path.push_back(at);
    }
  }
  return path;
}

}  // namespace

std::array<IconTrail, 2> IconTrails() {
  return {{
      {TrailPath({{1, 7}, {1, 2}, {4, 2}}), PlayerColour(1)},
      {TrailPath({{6, 0}, {6, 5}, {3, 5}}), PlayerColour(2)},
  }};
}

IconCellColours IconTrailColours() {
  IconCellColours colours;
  for (const IconTrail& t : IconTrails()) {
    for (std::size_t i = 0; i < t.cells.size(); ++i) {
      // Needs a path of at least two cells to avoid dividing by zero. Both have 9, so the fifth
      // gets k = 4 / 8 and brightness 0.81.
      const double k = static_cast<double>(i) / static_cast<double>(t.cells.size() - 1);
      colours[static_cast<std::size_t>(t.cells[i].y * kIconCells + t.cells[i].x)] =
          t.colour * (0.62 + 0.38 * k);
    }
  }
  return colours;
}

Colour IconTileShade(double t) {
  return Lerp(Colour{26, 36, 78}, Colour{8, 11, 28}, Smoothstep(0.0, 1.0, t));
}

}  // namespace zorbicle::asset_generator
