// Side panel: marbled dark-blue stone with a brushed grain, every pixel on the
// line from (37,37,87) to (128,128,178).
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "tools/asset_generator/noise.h"
#include "tools/asset_generator/pictures.h"

namespace zorbicle::asset_generator {

IndexedPicture DrawSidePanel() {
  IndexedPicture out;
  out.width = 182;
  out.height = 360;
  const int width = out.width;
  const int height = out.height;
  std::vector<double> level(static_cast<std::size_t>(width * height));
  Rng grain(0x5EED0002);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const double wx = Fbm(x / 80.0, y / 80.0, 0xB0A1, 4);
      const double wy = Fbm(x / 80.0 + 5.2, y / 80.0 + 1.3, 0xB0A2, 4);
      const double m = Fbm(x / 60.0 + 3.0 * wx, y / 60.0 + 3.0 * wy, 0xB0A3, 5);
      // Thin bright veins where the warped field crosses its midpoint.
      double vein = 1.0 - std::abs(m - 0.5) * 10.0;
      vein = vein > 0.0 ? vein * vein * vein : 0.0;
      // Long horizontal strokes of a brush, barely there.
      const double brushed = Fbm(x / 140.0, y / 5.0, 0xB0A4, 3);
      const double body = Smoothstep(0.3, 0.9, m);
      const double t = 0.45 * body * body * body + 0.28 * vein + 0.10 * brushed * brushed +
                       0.03 * grain.Uniform();
      level[static_cast<std::size_t>(y * width + x)] = t;
    }
  }
  const auto [loIt, hiIt] = std::minmax_element(level.begin(), level.end());
  const double lo = *loIt;
  const double hi = *hiIt;

  for (int i = 0; i < 256; ++i) {
    const auto step = static_cast<std::uint8_t>((91 * i + 127) / 255);
    out.pixels.palette.push_back({static_cast<std::uint8_t>(37 + step),
                                  static_cast<std::uint8_t>(37 + step),
                                  static_cast<std::uint8_t>(87 + step)});
  }
  for (double t : level) {
    // Stretch to the full range (so both end colours occur), then bend the
    // curve so most of the panel stays dark behind its white text.
    const double n = (t - lo) / (hi - lo);
    out.pixels.indices.push_back(ToByte(n * std::sqrt(n) * 255.0));
  }
  return out;
}

}  // namespace zorbicle::asset_generator
