#include "tools/asset_generator/png.h"

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <utility>

namespace zorbicle::asset_generator {
namespace {

constexpr std::size_t kBytesPerPixel = 4;  // RGBA

// The five row filters PNG defines, in the order of their type byte.
enum Filter : std::uint8_t { kNone, kSub, kUp, kAverage, kPaeth, kFilterCount };

std::uint8_t PaethPredictor(int left, int up, int upLeft) {
  const int p = left + up - upLeft;
  const int pa = std::abs(p - left);
  const int pb = std::abs(p - up);
  const int pc = std::abs(p - upLeft);
  if (pa <= pb && pa <= pc) return static_cast<std::uint8_t>(left);
  if (pb <= pc) return static_cast<std::uint8_t>(up);
  return static_cast<std::uint8_t>(upLeft);
}

// `row` filtered against `previous` (all zeros above the first row).
Bytes FilterRow(Filter filter, const std::uint8_t* row, const std::uint8_t* previous,
                std::size_t size) {
  Bytes out(size);
  for (std::size_t i = 0; i < size; ++i) {
    const int left = i >= kBytesPerPixel ? row[i - kBytesPerPixel] : 0;
    const int up = previous[i];
    const int upLeft = i >= kBytesPerPixel ? previous[i - kBytesPerPixel] : 0;
    int predicted = 0;
    switch (filter) {
      case kNone:
        break;
      case kSub:
        predicted = left;
        break;
      case kUp:
        predicted = up;
        break;
      case kAverage:
        predicted = (left + up) / 2;
        break;
      case kPaeth:
      case kFilterCount:
        predicted = PaethPredictor(left, up, upLeft);
        break;
    }
    out[i] = static_cast<std::uint8_t>(row[i] - predicted);
  }
  return out;
}

// The usual estimate of which filter deflates a row best: the smallest sum of
// the filtered bytes read as signed differences. Ties go to the simpler one.
std::uint64_t Cost(const Bytes& filtered) {
  std::uint64_t sum = 0;
  for (std::uint8_t v : filtered) sum += v < 128 ? v : 256u - v;
  return sum;
}

Bytes Deflate(const Bytes& data) {
  z_stream stream{};
  // The largest window and memory zlib offers; fixed here rather than left to
  // its defaults, so the bytes stay the same from build to build.
  if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15, 9, Z_DEFAULT_STRATEGY) != Z_OK) {
    throw std::runtime_error("zlib: deflateInit2 failed");
  }
  Bytes out(deflateBound(&stream, static_cast<uLong>(data.size())));
  stream.next_in = const_cast<Bytef*>(data.data());
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = out.data();
  stream.avail_out = static_cast<uInt>(out.size());
  const int result = deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  if (result != Z_STREAM_END) throw std::runtime_error("zlib: deflate did not finish");
  return out;
}

void PutChunk(Bytes& out, const char (&type)[5], const Bytes& payload) {
  PutBe32(out, static_cast<std::uint32_t>(payload.size()));
  const std::size_t crcStart = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), payload.begin(), payload.end());
  PutBe32(out, static_cast<std::uint32_t>(
                   crc32(0, out.data() + crcStart, static_cast<uInt>(out.size() - crcStart))));
}

}  // namespace

Bytes EncodePng(const Image& image) {
  const std::size_t stride = static_cast<std::size_t>(image.width()) * kBytesPerPixel;
  Bytes previous(stride, 0);
  Bytes row(stride);
  Bytes filtered;
  filtered.reserve(static_cast<std::size_t>(image.height()) * (1 + stride));
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const Colour& c = image.At(x, y);
      const Rgb8 p = ToRgb8(c);
      const std::size_t at = static_cast<std::size_t>(x) * kBytesPerPixel;
      row[at] = p.r;
      row[at + 1] = p.g;
      row[at + 2] = p.b;
      row[at + 3] = ToByte(c.a * 255.0);
    }
    Filter best = kNone;
    Bytes bestBytes = FilterRow(kNone, row.data(), previous.data(), stride);
    std::uint64_t bestCost = Cost(bestBytes);
    for (int f = kSub; f < kFilterCount; ++f) {
      const auto filter = static_cast<Filter>(f);
      Bytes bytes = FilterRow(filter, row.data(), previous.data(), stride);
      const std::uint64_t cost = Cost(bytes);
      if (cost < bestCost) {
        best = filter;
        bestBytes = std::move(bytes);
        bestCost = cost;
      }
    }
    filtered.push_back(best);
    filtered.insert(filtered.end(), bestBytes.begin(), bestBytes.end());
    previous.swap(row);
  }

  Bytes header;
  PutBe32(header, static_cast<std::uint32_t>(image.width()));
  PutBe32(header, static_cast<std::uint32_t>(image.height()));
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA, deflate, row filters, no interlace

  Bytes out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  PutChunk(out, "IHDR", header);
  PutChunk(out, "IDAT", Deflate(filtered));
  PutChunk(out, "IEND", {});
  return out;
}

}  // namespace zorbicle::asset_generator
