// Arena background: deep night-blue, a faint line on every 6-pixel cell edge,
// slate haze, vignette and grain. Kept far below the trails' brightness.
#include "tools/asset_generator/noise.h"
#include "tools/asset_generator/pictures.h"

namespace zorbicle::asset_generator {

Image DrawArenaBackground() {
  constexpr int kWidth = 500;
  constexpr int kHeight = 300;
  constexpr int kCell = 6;
  const Colour top{18, 25, 50};
  const Colour bottom{9, 12, 28};
  const Colour hazeTint{7, 9, 16};
  const Colour gridTint{7, 10, 17};
  Rng grain(0x5EED0001);

  Image img(kWidth, kHeight);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const double u = x / (kWidth - 1.0);
      const double v = y / (kHeight - 1.0);
      Colour c = Lerp(top, bottom, Smoothstep(0.0, 1.0, v));

      const double haze = Fbm(x / 120.0, y / 120.0, 0xA5E11, 4);
      c = c + hazeTint * ((haze - 0.5) * 2.2);

      const double dx = (u - 0.5) * 2.0;
      const double dy = (v - 0.5) * 2.0;
      const double vignette = 1.0 - 0.42 * Smoothstep(0.25, 1.6, dx * dx * 0.7 + dy * dy * 0.9);
      c = c * vignette;

      const bool onX = x % kCell == 0;
      const bool onY = y % kCell == 0;
      double grid = (onX || onY) ? 1.0 : 0.0;
      if (onX && onY) grid = 1.5;
      if ((onX && x % (kCell * 10) == 0) || (onY && y % (kCell * 10) == 0)) grid *= 1.4;
      c = c + gridTint * (grid * vignette);

      const double noise = grain.Uniform() - 0.5;
      c = c + Colour{2.0, 2.0, 3.0} * noise;
      img.At(x, y) = c;
    }
  }
  return img;
}

}  // namespace zorbicle::asset_generator
