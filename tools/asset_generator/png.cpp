#include "tools/asset_generator/png.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace zorbicle::asset_generator {
namespace {

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0) {
  static const std::array<std::uint32_t, 256> kTable = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  crc = ~crc;
  for (std::size_t i = 0; i < size; ++i) crc = kTable[(crc ^ data[i]) & 0xFFu] ^ (crc >> 8);
  return ~crc;
}

std::uint32_t Adler32(const Bytes& data) {
  std::uint32_t a = 1;
  std::uint32_t b = 0;
  for (std::uint8_t v : data) {
    a = (a + v) % 65521u;
    b = (b + a) % 65521u;
  }
  return (b << 16) | a;
}

void PutChunk(Bytes& out, const char (&type)[5], const Bytes& payload) {
  PutBe32(out, static_cast<std::uint32_t>(payload.size()));
  const std::size_t crcStart = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), payload.begin(), payload.end());
  PutBe32(out, Crc32(out.data() + crcStart, out.size() - crcStart));
}

}  // namespace

Bytes EncodePng(const Image& image) {
  Bytes raw;
  raw.reserve(static_cast<std::size_t>(image.height() * (1 + image.width() * 4)));
  for (int y = 0; y < image.height(); ++y) {
    raw.push_back(0);  // filter: none
    for (int x = 0; x < image.width(); ++x) {
      const Colour& c = image.At(x, y);
      const Rgb8 p = ToRgb8(c);
      raw.insert(raw.end(), {p.r, p.g, p.b, ToByte(c.a * 255.0)});
    }
  }

  Bytes zlib{0x78, 0x01};
  constexpr std::size_t kMaxBlock = 65535;
  std::size_t pos = 0;
  do {
    const std::size_t len = std::min(kMaxBlock, raw.size() - pos);
    const bool last = pos + len == raw.size();
    zlib.push_back(last ? 1 : 0);  // BFINAL, BTYPE = 00 (stored)
    PutLe16(zlib, static_cast<std::uint32_t>(len));
    PutLe16(zlib, static_cast<std::uint32_t>(~len & 0xFFFFu));
    zlib.insert(zlib.end(), raw.begin() + static_cast<std::ptrdiff_t>(pos),
                raw.begin() + static_cast<std::ptrdiff_t>(pos + len));
    pos += len;
  } while (pos < raw.size());
  PutBe32(zlib, Adler32(raw));

  Bytes header;
  PutBe32(header, static_cast<std::uint32_t>(image.width()));
  PutBe32(header, static_cast<std::uint32_t>(image.height()));
  header.insert(header.end(),
                {8, 6, 0, 0, 0});  // 8-bit RGBA, deflate, no filter tricks, no interlace

  Bytes out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  PutChunk(out, "IHDR", header);
  PutChunk(out, "IDAT", zlib);
  PutChunk(out, "IEND", {});
  return out;
}

}  // namespace zorbicle::asset_generator
