#include "tools/asset_generator/noise.h"

#include <cmath>

namespace zorbicle::asset_generator {
namespace {

// The lattice value at (x, y), in [0, 1).
double Lattice(std::int64_t x, std::int64_t y, std::uint64_t seed) {
  const std::uint64_t key =
      Mix64(seed ^ Mix64(static_cast<std::uint64_t>(x) * 0x632BE59BD9B4E019ull +
                         static_cast<std::uint64_t>(y)));
  return static_cast<double>(key >> 11) * 0x1p-53;
}

double Fade(double t) { return t * t * t * (t * (t * 6.0 - 15.0) + 10.0); }

}  // namespace

std::uint64_t Mix64(std::uint64_t z) {
  z += 0x9E3779B97F4A7C15ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

double Rng::Uniform() {
  state_ += 0x9E3779B97F4A7C15ull;
  return static_cast<double>(Mix64(state_) >> 11) * 0x1p-53;
}

double ValueNoise(double x, double y, std::uint64_t seed) {
  const double fx = std::floor(x);
  const double fy = std::floor(y);
  const auto ix = static_cast<std::int64_t>(fx);
  const auto iy = static_cast<std::int64_t>(fy);
  const double tx = Fade(x - fx);
  const double ty = Fade(y - fy);
  const double top =
      Lattice(ix, iy, seed) + (Lattice(ix + 1, iy, seed) - Lattice(ix, iy, seed)) * tx;
  const double bottom =
      Lattice(ix, iy + 1, seed) + (Lattice(ix + 1, iy + 1, seed) - Lattice(ix, iy + 1, seed)) * tx;
  return top + (bottom - top) * ty;
}

double Fbm(double x, double y, std::uint64_t seed, int octaves) {
  double sum = 0.0;
  double amplitude = 1.0;
  double total = 0.0;
  for (int i = 0; i < octaves; ++i) {
    sum += ValueNoise(x, y, seed + static_cast<std::uint64_t>(i) * 7919u) * amplitude;
    total += amplitude;
    x = x * 2.0 + 17.31;
    y = y * 2.0 + 3.77;
    amplitude *= 0.5;
  }
  return sum / total;
}

}  // namespace zorbicle::asset_generator
