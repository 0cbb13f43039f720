#include "platform/image.h"

#include <algorithm>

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
      pixels_(static_cast<std::size_t>(width_) * height_, fill) {}

void Image::Fill(Rect area, Argb colour) {
  area = Intersect(area, Bounds());
  for (int y = area.y; y < area.Bottom(); ++y) std::fill_n(Row(y) + area.x, area.w, colour);
}

void Image::Blit(const Image& src, int x, int y, const Rect& clip, int scale) {
  const Rect target = Intersect(Intersect(clip, Bounds()),
                                {x, y, src.Width() * scale, src.Height() * scale});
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
      const auto mix = [a](int over, int base) { return (over * a + base * (255 - a) + 127) / 255; };
      to[tx] = MakeArgb(mix(r, RedOf(under)), mix(g, GreenOf(under)), mix(b, BlueOf(under)));
    }
  }
}

}  // namespace zorbicle
