// The canvas every picture is drawn on: a grid of Colour with straight
// (not premultiplied) alpha, painted in boxes and shrunk by box filtering
// after supersampling.
#pragma once

#include <cstddef>
#include <vector>

#include "tools/asset_generator/colour.h"

namespace zorbicle::asset_generator {

class Image {
 public:
  Image(int width, int height, Colour fill = {});

  int width() const { return width_; }
  int height() const { return height_; }
  Colour& At(int x, int y) { return pixels_[Index(x, y)]; }
  const Colour& At(int x, int y) const { return pixels_[Index(x, y)]; }

  // Paints [x0, x1) x [y0, y1), clipped, blending by the colour's alpha.
  void FillRect(int x0, int y0, int x1, int y1, Colour c);

  // Shrinks by a whole factor, each pixel the mean of its factor x factor
  // block with colours weighted by alpha.
  Image Downsample(int factor) const;

  // The pixels as stored, alpha dropped, row by row from the top.
  std::vector<Rgb8> ToRgb8() const;

 private:
  std::size_t Index(int x, int y) const { return static_cast<std::size_t>(y * width_ + x); }

  int width_;
  int height_;
  std::vector<Colour> pixels_;
};

}  // namespace zorbicle::asset_generator
