#include "platform/image.h"

#include <algorithm>
#include <utility>

namespace zorbicle {

Rect Intersect(const Rect& a, const Rect& b) {
  const int left = std::max(a.x, b.x);
  const int top = std::max(a.y, b.y);
  const int right = std::min(a.Right(), b.Right());
  const int bottom = std::min(a.Bottom(), b.Bottom());
  if (right <= left || bottom <= top) return {};
  return {left, top, right - left, bottom - top};
}

Rect Union(const Rect& a, const Rect& b) {
  if (a.Empty()) return b;
  if (b.Empty()) return a;
  const int left = std::min(a.x, b.x);
  const int top = std::min(a.y, b.y);
  return {left, top, std::max(a.Right(), b.Right()) - left, std::max(a.Bottom(), b.Bottom()) - top};
}

Image::Image(int width, int height, Argb fill)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      stride_(width_),
      owned_(static_cast<std::size_t>(width_) * height_, fill),
      pixels_(owned_.data()) {}

Image Image::View(Argb* pixels, int width, int height, int stride) {
  Image view;
  view.width_ = std::max(width, 0);
  view.height_ = std::max(height, 0);
  view.stride_ = std::max(stride, view.width_);
  view.pixels_ = pixels;
  return view;
}

Image::Image(const Image& other)
    : width_(other.width_), height_(other.height_), stride_(other.width_) {
  owned_.resize(static_cast<std::size_t>(width_) * height_);
  pixels_ = owned_.data();
  for (int y = 0; y < height_; ++y) std::copy_n(other.Row(y), width_, Row(y));
}

Image& Image::operator=(const Image& other) {
  if (this != &other) *this = Image(other);
  return *this;
}

// A vector keeps its buffer when it moves, so an owned image's pixels stay
// where they are.
Image::Image(Image&& other) noexcept
    : width_(std::exchange(other.width_, 0)),
      height_(std::exchange(other.height_, 0)),
      stride_(std::exchange(other.stride_, 0)),
      owned_(std::move(other.owned_)),
      pixels_(std::exchange(other.pixels_, nullptr)) {
  other.owned_.clear();
}

Image& Image::operator=(Image&& other) noexcept {
  if (this == &other) return *this;
  width_ = std::exchange(other.width_, 0);
  height_ = std::exchange(other.height_, 0);
  stride_ = std::exchange(other.stride_, 0);
  owned_ = std::move(other.owned_);
  other.owned_.clear();
  pixels_ = std::exchange(other.pixels_, nullptr);
  return *this;
}

void Image::Fill(Rect area, Argb colour) {
  area = Intersect(area, Bounds());
  for (int y = area.y; y < area.Bottom(); ++y) std::fill_n(Row(y) + area.x, area.w, colour);
}

void Image::Blit(const Image& src, int x, int y, const Rect& clip, int scale) {
  const Rect target =
      Intersect(Intersect(clip, Bounds()), {x, y, src.Width() * scale, src.Height() * scale});
  for (int ty = target.y; ty < target.Bottom(); ++ty) {
    const Argb* from = src.Row((ty - y) / scale);
    Argb* to = Row(ty);
    if (scale == 1) {
      std::copy_n(from + (target.x - x), target.w, to + target.x);
    } else {
      for (int tx = target.x; tx < target.Right(); ++tx) to[tx] = from[(tx - x) / scale];
    }
  }
}

void Image::BlendMask(const Image& mask, int x, int y, const Rect& clip, Argb colour) {
  const Rect target = Intersect(Intersect(clip, Bounds()), {x, y, mask.Width(), mask.Height()});
  const int r = RedOf(colour), g = GreenOf(colour), b = BlueOf(colour);
  for (int ty = target.y; ty < target.Bottom(); ++ty) {
    const Argb* from = mask.Row(ty - y);
    Argb* to = Row(ty);
    for (int tx = target.x; tx < target.Right(); ++tx) {
      const int a = AlphaOf(from[tx - x]);
      if (a == 0) continue;
      const Argb under = to[tx];
      const auto mix = [a](int over, int base) {
        return (over * a + base * (255 - a) + 127) / 255;
      };
      to[tx] = MakeArgb(mix(r, RedOf(under)), mix(g, GreenOf(under)), mix(b, BlueOf(under)));
    }
  }
}

}  // namespace zorbicle
