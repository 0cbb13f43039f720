// A number that looks random for each number, the same on every machine
// (the step of SplitMix64). The computer players draw their random numbers
// from it and key the positions they judge with it.
#pragma once

#include <cstdint>

namespace zorbicle {

constexpr std::uint64_t Mix(std::uint64_t z) {
  z += 0x9E3779B97F4A7C15ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

}  // namespace zorbicle
