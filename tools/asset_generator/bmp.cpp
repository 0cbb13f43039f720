#include "tools/asset_generator/bmp.h"

#include <cstddef>
#include <vector>

namespace zorbicle::asset_generator {
namespace {

// bitsPerPixel 24 takes `rgb`; 4 and 8 take `indexed`.
Bytes Encode(int width, int height, int bitsPerPixel, const std::vector<Rgb8>& rgb,
             const Indexed& indexed) {
  const std::uint32_t paletteEntries = bitsPerPixel <= 8 ? (1u << bitsPerPixel) : 0u;
  const std::uint32_t bitsPerRow =
      static_cast<std::uint32_t>(width) * static_cast<std::uint32_t>(bitsPerPixel);
  const std::uint32_t stride = ((bitsPerRow + 31u) / 32u) * 4u;
  const std::uint32_t imageSize = stride * static_cast<std::uint32_t>(height);
  const std::uint32_t dataOffset = 14u + 40u + paletteEntries * 4u;

  Bytes out;
  out.reserve(dataOffset + imageSize);
  out.push_back('B');
  out.push_back('M');
  PutLe32(out, dataOffset + imageSize);
  PutLe32(out, 0);  // reserved
  PutLe32(out, dataOffset);

  PutLe32(out, 40);  // BITMAPINFOHEADER
  PutLe32(out, static_cast<std::uint32_t>(width));
  PutLe32(out, static_cast<std::uint32_t>(height));  // positive: bottom-up
  PutLe16(out, 1);                                   // planes
  PutLe16(out, static_cast<std::uint32_t>(bitsPerPixel));
  PutLe32(out, 0);  // BI_RGB
  PutLe32(out, imageSize);
  PutLe32(out, 2835);  // 72 dpi
  PutLe32(out, 2835);
  PutLe32(out, paletteEntries);
  PutLe32(out, 0);  // all colours important

  for (std::uint32_t i = 0; i < paletteEntries; ++i) {
    const Rgb8 c = i < indexed.palette.size() ? indexed.palette[i] : Rgb8{};
    out.push_back(c.b);
    out.push_back(c.g);
    out.push_back(c.r);
    out.push_back(0);
  }

  for (int y = height - 1; y >= 0; --y) {
    const std::size_t rowStart = out.size();
    for (int x = 0; x < width; ++x) {
      const auto i = static_cast<std::size_t>(y * width + x);
      if (bitsPerPixel == 24) {
        out.push_back(rgb[i].b);
        out.push_back(rgb[i].g);
        out.push_back(rgb[i].r);
      } else if (bitsPerPixel == 8) {
        out.push_back(indexed.indices[i]);
      } else if (x % 2 == 0) {  // 4 bits: the high nibble is the left pixel
        out.push_back(static_cast<std::uint8_t>(indexed.indices[i] << 4));
      } else {
        out.back() = static_cast<std::uint8_t>(out.back() | (indexed.indices[i] & 0x0F));
      }
    }
    while (out.size() - rowStart < stride) out.push_back(0);
  }
  return out;
}

}  // namespace

Bytes EncodeBmp(const Image& image) {
  return Encode(image.width(), image.height(), 24, image.ToRgb8(), {});
}

Bytes EncodeBmp(int width, int height, int bitsPerPixel, const Indexed& indexed) {
  return Encode(width, height, bitsPerPixel, {}, indexed);
}

}  // namespace zorbicle::asset_generator
