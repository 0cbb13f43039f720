// Colours as the pictures are drawn (doubles on the 0..255 scale, with an
// alpha of 0..1) and as they are stored (8-bit RGB), with the few blends the
// pictures use.
#pragma once

#include <cstdint>

namespace zorbicle::asset_generator {

struct Colour {
  double r = 0.0;
  double g = 0.0;
  double b = 0.0;
  double a = 1.0;
};

// Both keep the alpha of the left-hand colour.
Colour operator+(Colour x, Colour y);
Colour operator*(Colour c, double k);

Colour Lerp(Colour x, Colour y, double t);
double Clamp(double v, double lo, double hi);
double Smoothstep(double edge0, double edge1, double x);

struct Rgb8 {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  friend bool operator==(const Rgb8&, const Rgb8&) = default;
};

// Rounds to the nearest byte, clamped to 0..255.
std::uint8_t ToByte(double v);
Rgb8 ToRgb8(Colour c);
// 0xRRGGBB, to order and look up colours.
std::uint32_t Pack(Rgb8 c);

// Player 1..4's colour at full brightness, as the arena paints it.
Colour PlayerColour(int player);

}  // namespace zorbicle::asset_generator
