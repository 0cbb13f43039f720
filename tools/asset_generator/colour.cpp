#include "tools/asset_generator/colour.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/model.h"

namespace zorbicle::asset_generator {

Colour operator+(Colour x, Colour y) { return {x.r + y.r, x.g + y.g, x.b + y.b, x.a}; }
Colour operator*(Colour c, double k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

Colour Lerp(Colour x, Colour y, double t) {
  return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
          x.a + (y.a - x.a) * t};
}

double Clamp(double v, double lo, double hi) { return std::min(std::max(v, lo), hi); }

double Smoothstep(double edge0, double edge1, double x) {
  const double t = Clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
  return t * t * (3.0 - 2.0 * t);
}

std::uint8_t ToByte(double v) {
  return static_cast<std::uint8_t>(std::floor(Clamp(v, 0.0, 255.0) + 0.5));
}

Rgb8 ToRgb8(Colour c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b)}; }

std::uint32_t Pack(Rgb8 c) { return (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b; }

Colour PlayerColour(int player) {
  const Rgb& c = kPlayerColours.at(static_cast<std::size_t>(player - 1));
  return {static_cast<double>(c.r), static_cast<double>(c.g), static_cast<double>(c.b), 1.0};
}

}  // namespace zorbicle::asset_generator
