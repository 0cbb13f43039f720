// Icon: the design of icon_design.h in pixels, drawn afresh at each size so
// that cells stay pixel-aligned; details too fine for a small icon are left
// out there.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

#include "tools/asset_generator/icon_design.h"
#include "tools/asset_generator/pictures.h"

namespace zorbicle::asset_generator {

// Samples the design on a canvas ss times larger each way, then shrinks it. Each sample is turned
// into final-pixel coordinates and painted in layers, later ones over earlier: tile shade, grid,
// glow, trail cell, head core, rim. The size must be at least kIconCells, since the cell width is
// a divisor. IconKeyColours draws the same icon with square corners and reads the head colours
// back from its pixels.
Image DrawIcon(int size, bool roundedCorners) {
  const int cell = size / kIconCells;
  // Smaller icons get more samples per pixel: size 16 gives 8 each way, 128 gives 4, and 256 or
  // more gives 2.
  const int ss = std::max(2, std::min(8, 512 / size));

  const std::array<IconTrail, 2> trails = IconTrails();
  const IconCellColours cellColours = IconTrailColours();

  const double radius = roundedCorners ? size * kIconCornerRadius : 0.0;
  const double rim = std::max(1.0, size / kIconWidthPerRim);
  const double gridLine = std::max(1.0, size / kIconWidthPerGridLine);

  Image hi(size * ss, size * ss, Colour{0, 0, 0, 0});
  for (int py = 0; py < size * ss; ++py) {
    for (int px = 0; px < size * ss; ++px) {
      const double x = (px + 0.5) / ss;
      const double y = (py + 0.5) / ss;

      // Rounded tile outline.
      double edge = std::min(std::min(x, size - x), std::min(y, size - y));
      if (radius > 0.0) {
        // The nearest point of the tile shrunk by the radius on each side, so the outline curves
        // only near the corners. At size 100 the radius is 17: (5, 5) clamps to (17, 17) and d is
        // about 16.97, just inside.
        const double cx = Clamp(x, radius, size - radius);
        const double cy = Clamp(y, radius, size - radius);
        const double d = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy));
        if (d > radius) continue;  // outside: stays transparent
        edge = std::min(edge, radius - d);
      }

      const double u = x / size;
      const double v = y / size;
      Colour c = IconTileShade((u + v) * 0.5);

      // Faint cell grid, only once cells are big enough to show it.
      if (cell >= 6) {
        const double gx = x - std::floor(x / cell) * cell;
        const double gy = y - std::floor(y / cell) * cell;
        if (gx < gridLine || gy < gridLine) c = c + kIconGridTint;
      }

      // Glow around the heads.
      if (size >= 48) {
        for (const IconTrail& t : trails) {
          const IconCell h = t.cells.back();
          const double hx = (h.x + 0.5) * cell;
          const double hy = (h.y + 0.5) * cell;
          const double d =
              std::sqrt((x - hx) * (x - hx) + (y - hy) * (y - hy)) / (cell * kIconGlowRadius);
          if (d < 1.0) c = c + t.colour * (kIconGlowStrength * (1.0 - d) * (1.0 - d));
        }
      }

      // If size is not a multiple of 8, the last column and row take the leftover pixels: at size
      // 50 the cell is 6 and x = 49 gives 8, held to 7 to keep the index within cellColours.
      const int cx = std::min(static_cast<int>(x) / cell, kIconCells - 1);
      const int cy = std::min(static_cast<int>(y) / cell, kIconCells - 1);
      if (const auto& trail = cellColours[static_cast<std::size_t>(cy * kIconCells + cx)]) {
        c = *trail;
        for (const IconTrail& t : trails) {
          if (t.cells.back().x != cx || t.cells.back().y != cy || cell < 4) continue;
          // Bright core on the head.
          const double lx = x - cx * cell;
          const double ly = y - cy * cell;
          const double inset = cell * kIconCoreInset;
          if (lx >= inset && lx < cell - inset && ly >= inset && ly < cell - inset) {
            c = Lerp(c, kIconCoreWhite, kIconCoreWhiteness);
          }
        }
      }

      // Lighter rim around the tile.
      if (edge < rim && size >= 32) c = Lerp(c, kIconRimColour, kIconRimMix);
      c.a = 1.0;
      hi.At(px, py) = c;
    }
  }
  return hi.Downsample(ss);
}

std::vector<Rgb8> IconKeyColours(int size) {
  const Image icon = DrawIcon(size, false);
  const int cell = size / kIconCells;
  std::vector<Rgb8> keys;
  for (const IconTrail& t : IconTrails()) {
    const IconCell head = t.cells.back();
    // The head's corner pixel shows the plain trail colour, its middle the core. With cells under
    // 4 pixels no core is drawn, so the second colour is a duplicate and is dropped.
    for (const int at : {0, cell / 2}) {
      const Rgb8 c = ToRgb8(icon.At(head.x * cell + at, head.y * cell + at));
      if (std::find(keys.begin(), keys.end(), c) == keys.end()) keys.push_back(c);
    }
  }
  return keys;
}

}  // namespace zorbicle::asset_generator
