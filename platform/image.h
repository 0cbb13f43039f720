// A plain 32-bit ARGB pixel image and the few ways the game draws into one.
// No SDL here: the window is composed in memory and handed to the screen.
#pragma once

#include <cstdint>
#include <vector>

namespace zorbicle {

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
  bool Empty() const { return w <= 0 || h <= 0; }
  int Right() const { return x + w; }
  int Bottom() const { return y + h; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

Rect Intersect(const Rect& a, const Rect& b);
Rect Union(const Rect& a, const Rect& b);  // the smallest rect holding both

// 0xAARRGGBB.
using Argb = std::uint32_t;
constexpr Argb MakeArgb(int r, int g, int b, int a = 255) {
  return (static_cast<Argb>(a) << 24) | (static_cast<Argb>(r) << 16) | (static_cast<Argb>(g) << 8) |
         static_cast<Argb>(b);
}
constexpr int RedOf(Argb c) { return static_cast<int>((c >> 16) & 0xFF); }
constexpr int GreenOf(Argb c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int BlueOf(Argb c) { return static_cast<int>(c & 0xFF); }
constexpr int AlphaOf(Argb c) { return static_cast<int>(c >> 24); }

// An image owns its pixels, or is a view of pixels someone else owns (the
// window's own surface, for one), rows Stride() pixels apart either way.
// Copying a view copies its pixels into an image of its own.
class Image {
 public:
  Image() = default;
  Image(int width, int height, Argb fill = MakeArgb(0, 0, 0));
  // The owner keeps the pixels alive, and in place, while the view is used.
  static Image View(Argb* pixels, int width, int height, int stride);

  Image(const Image& other);
  Image& operator=(const Image& other);
  Image(Image&& other) noexcept;
  Image& operator=(Image&& other) noexcept;
  ~Image() = default;

  int Width() const { return width_; }
  int Height() const { return height_; }
  int Stride() const { return stride_; }  // in pixels
  bool IsView() const { return pixels_ != nullptr && owned_.empty(); }
  Rect Bounds() const { return {0, 0, width_, height_}; }
  Argb* Row(int y) { return pixels_ + static_cast<std::size_t>(y) * stride_; }
  const Argb* Row(int y) const { return pixels_ + static_cast<std::size_t>(y) * stride_; }
  Argb At(int x, int y) const { return Row(y)[x]; }
  void Set(int x, int y, Argb c) { Row(y)[x] = c; }

  void Fill(Rect area, Argb colour);
  // Copies src, each source pixel as a scale x scale block, with the source's
  // top-left at (x, y); only pixels inside clip (and this image) change.
  void Blit(const Image& src, int x, int y, const Rect& clip, int scale = 1);
  // Paints colour through the alpha channel of mask (text from the font
  // renderer), mask's top-left at (x, y), clipped to clip.
  void BlendMask(const Image& mask, int x, int y, const Rect& clip, Argb colour);

 private:
  int width_ = 0;
  int height_ = 0;
  int stride_ = 0;
  std::vector<Argb> owned_;
  Argb* pixels_ = nullptr;  // owned_'s, or the viewed ones
};

}  // namespace zorbicle
