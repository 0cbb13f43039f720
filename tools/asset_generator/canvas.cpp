#include "tools/asset_generator/canvas.h"

#include <algorithm>

namespace zorbicle::asset_generator {

Image::Image(int width, int height, Colour fill)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width * height), fill) {}

void Image::FillRect(int x0, int y0, int x1, int y1, Colour c) {
  for (int y = std::max(y0, 0); y < std::min(y1, height_); ++y) {
    for (int x = std::max(x0, 0); x < std::min(x1, width_); ++x) {
      Colour& d = At(x, y);
      const double a = c.a;
      d = {d.r + (c.r - d.r) * a, d.g + (c.g - d.g) * a, d.b + (c.b - d.b) * a, d.a};
    }
  }
}

Image Image::Downsample(int factor) const {
  Image out(width_ / factor, height_ / factor);
  const double n = static_cast<double>(factor * factor);
  for (int y = 0; y < out.height_; ++y) {
    for (int x = 0; x < out.width_; ++x) {
      Colour sum{0, 0, 0, 0};
      for (int sy = 0; sy < factor; ++sy) {
        for (int sx = 0; sx < factor; ++sx) {
          const Colour& c = At(x * factor + sx, y * factor + sy);
          sum.r += c.r * c.a;
          sum.g += c.g * c.a;
          sum.b += c.b * c.a;
          sum.a += c.a;
        }
      }
      Colour& o = out.At(x, y);
      o.a = sum.a / n;
      if (sum.a > 0.0) o = {sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, o.a};
    }
  }
  return out;
}

std::vector<Rgb8> Image::ToRgb8() const {
  std::vector<Rgb8> out;
  out.reserve(pixels_.size());
  for (const Colour& c : pixels_) out.push_back(asset_generator::ToRgb8(c));
  return out;
}

}  // namespace zorbicle::asset_generator
