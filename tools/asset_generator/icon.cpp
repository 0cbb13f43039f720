// Icon: a dark arena tile, 8 x 8 cells, where a green and a pink trail turn
// towards each other. Drawn afresh at each size; cells stay pixel-aligned.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <vector>

#include "tools/asset_generator/pictures.h"

namespace zorbicle::asset_generator {
namespace {

constexpr int kCells = 8;

struct TrailCell {
  int x;
  int y;
};

// The cells from the first corner through each of the others in turn.
std::vector<TrailCell> TrailPath(std::initializer_list<TrailCell> corners) {
  std::vector<TrailCell> path;
  auto it = corners.begin();
  TrailCell at = *it;
  path.push_back(at);
  for (++it; it != corners.end(); ++it) {
    while (at.x != it->x || at.y != it->y) {
      at.x += (it->x > at.x) - (it->x < at.x);
      at.y += (it->y > at.y) - (it->y < at.y);
      path.push_back(at);
    }
  }
  return path;
}

}  // namespace

Image DrawIcon(int size, bool roundedCorners) {
  const int cell = size / kCells;
  const int ss = std::max(2, std::min(8, 512 / size));

  struct Trail {
    std::vector<TrailCell> cells;
    Colour colour;
  };
  const std::array<Trail, 2> trails = {{
      {TrailPath({{1, 7}, {1, 2}, {4, 2}}), PlayerColour(1)},
      {TrailPath({{6, 0}, {6, 5}, {3, 5}}), PlayerColour(2)},
  }};

  const double radius = roundedCorners ? size * 0.17 : 0.0;
  const double rim = std::max(1.0, size / 48.0);
  const double gridLine = std::max(1.0, size / 96.0);

  Image hi(size * ss, size * ss, Colour{0, 0, 0, 0});
  for (int py = 0; py < size * ss; ++py) {
    for (int px = 0; px < size * ss; ++px) {
      const double x = (px + 0.5) / ss;
      const double y = (py + 0.5) / ss;

      // Rounded tile outline.
      double edge = std::min(std::min(x, size - x), std::min(y, size - y));
      if (radius > 0.0) {
        const double cx = Clamp(x, radius, size - radius);
        const double cy = Clamp(y, radius, size - radius);
        const double d = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy));
        if (d > radius) continue;  // outside: stays transparent
        edge = std::min(edge, radius - d);
      }

      const double u = x / size;
      const double v = y / size;
      Colour c = Lerp(Colour{26, 36, 78}, Colour{8, 11, 28}, Smoothstep(0.0, 1.0, (u + v) * 0.5));

      // Faint cell grid, only once cells are big enough to show it.
      if (cell >= 6) {
        const double gx = x - std::floor(x / cell) * cell;
        const double gy = y - std::floor(y / cell) * cell;
        if (gx < gridLine || gy < gridLine) c = c + Colour{8, 12, 22};
      }

      // Glow around the heads.
      if (size >= 48) {
        for (const Trail& t : trails) {
          const TrailCell h = t.cells.back();
          const double hx = (h.x + 0.5) * cell;
          const double hy = (h.y + 0.5) * cell;
          const double d = std::sqrt((x - hx) * (x - hx) + (y - hy) * (y - hy)) / (cell * 1.8);
          if (d < 1.0) c = c + t.colour * (0.30 * (1.0 - d) * (1.0 - d));
        }
      }

      // Trails: tail at 62 %, head at full brightness, as in the arena.
      const int cx = std::min(static_cast<int>(x) / cell, kCells - 1);
      const int cy = std::min(static_cast<int>(y) / cell, kCells - 1);
      for (const Trail& t : trails) {
        for (std::size_t i = 0; i < t.cells.size(); ++i) {
          if (t.cells[i].x != cx || t.cells[i].y != cy) continue;
          const double k = static_cast<double>(i) / static_cast<double>(t.cells.size() - 1);
          c = t.colour * (0.62 + 0.38 * k);
          if (i + 1 == t.cells.size() && cell >= 4) {
            // Bright core on the head.
            const double lx = x - cx * cell;
            const double ly = y - cy * cell;
            const double inset = cell * 0.25;
            if (lx >= inset && lx < cell - inset && ly >= inset && ly < cell - inset) {
              c = Lerp(c, Colour{255, 255, 255}, 0.65);
            }
          }
        }
      }

      // Lighter rim around the tile.
      if (edge < rim && size >= 32) c = Lerp(c, Colour{90, 110, 170}, 0.55);
      c.a = 1.0;
      hi.At(px, py) = c;
    }
  }
  return hi.Downsample(ss);
}

std::vector<Rgb8> IconKeyColours(int size) {
  const Image icon = DrawIcon(size, false);
  const int cell = size / kCells;
  std::vector<Rgb8> keys;
  for (const TrailCell head : {TrailCell{4, 2}, TrailCell{3, 5}}) {
    for (const int at : {0, cell / 2}) {
      const Rgb8 c = ToRgb8(icon.At(head.x * cell + at, head.y * cell + at));
      if (std::find(keys.begin(), keys.end(), c) == keys.end()) keys.push_back(c);
    }
  }
  return keys;
}

}  // namespace zorbicle::asset_generator
