// Randomness with fixed seeds: splitmix64 streams for grain, and smooth value
// noise on a hashed lattice for haze and marble. Every picture draws the same
// numbers on every run and every machine.
#pragma once

#include <cstdint>

namespace zorbicle::asset_generator {

// One splitmix64 step of mixing.
std::uint64_t Mix64(std::uint64_t z);

class Rng {
 public:
  explicit Rng(std::uint64_t seed) : state_(seed) {}
  // In [0, 1).
  double Uniform();

 private:
  std::uint64_t state_;
};

// Smooth value noise in [0, 1].
double ValueNoise(double x, double y, std::uint64_t seed);

// A fractal sum of `octaves` layers of value noise, normalised back to [0, 1].
double Fbm(double x, double y, std::uint64_t seed, int octaves);

}  // namespace zorbicle::asset_generator
