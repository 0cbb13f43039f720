// Checks the PNG writer by reading its files back through libpng, a decoder
// of its own: the pixels must come back exactly, whichever row filter each
// row took, and the checksums must hold (libpng and zlib refuse a file whose
// CRC or Adler-32 is wrong).

#include "tools/asset_generator/png.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "tools/asset_generator/bytes.h"
#include "tools/asset_generator/canvas.h"
#include "tools/asset_generator/noise.h"
#include "tools/asset_generator/pictures.h"

namespace zorbicle::asset_generator {
namespace {

// A picture as the PNG must store it: RGBA bytes, row by row from the top.
struct Rgba {
  int width = 0;
  int height = 0;
  Bytes pixels;
};

Rgba ToRgba(const Image& image) {
  Rgba out{image.width(), image.height(), {}};
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const Colour& c = image.At(x, y);
      const Rgb8 p = ToRgb8(c);
      out.pixels.insert(out.pixels.end(), {p.r, p.g, p.b, ToByte(c.a * 255.0)});
    }
  }
  return out;
}

Image FromRgba(const Rgba& rgba) {
  Image image(rgba.width, rgba.height);
  for (int y = 0; y < rgba.height; ++y) {
    for (int x = 0; x < rgba.width; ++x) {
      const std::uint8_t* p = &rgba.pixels[static_cast<std::size_t>((y * rgba.width + x) * 4)];
      image.At(x, y) = Colour{static_cast<double>(p[0]), static_cast<double>(p[1]),
                              static_cast<double>(p[2]), p[3] / 255.0};
    }
  }
  return image;
}

// Reads `file` with libpng; an empty message on success.
std::string Decode(const Bytes& file, Rgba& out) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) {
    return image.message;
  }
  image.format = PNG_FORMAT_RGBA;
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  out.pixels.assign(PNG_IMAGE_SIZE(image), 0);
  if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr)) {
    return image.message;
  }
  return {};
}

// The filter type of each row, read from the inflated image data (the file
// holds one IDAT chunk).
std::vector<int> RowFilters(const Bytes& file, const Rgba& rgba) {
  std::size_t at = 8;
  while (at + 8 <= file.size()) {
    const std::size_t length = (std::size_t{file[at]} << 24) | (std::size_t{file[at + 1]} << 16) |
                               (std::size_t{file[at + 2]} << 8) | file[at + 3];
    if (std::string(file.begin() + static_cast<std::ptrdiff_t>(at + 4),
                    file.begin() + static_cast<std::ptrdiff_t>(at + 8)) == "IDAT") {
      const std::size_t stride = static_cast<std::size_t>(rgba.width) * 4 + 1;
      Bytes raw(stride * static_cast<std::size_t>(rgba.height));
      uLongf rawSize = static_cast<uLongf>(raw.size());
      if (uncompress(raw.data(), &rawSize, &file[at + 8], static_cast<uLong>(length)) != Z_OK) {
        return {};
      }
      std::vector<int> filters;
      for (std::size_t row = 0; row < rawSize; row += stride) filters.push_back(raw[row]);
      return filters;
    }
    at += 12 + length;
  }
  return {};
}

// Rows built so that each of the five filters is the best for some of them:
// noise (none), a ramp along the row (sub), a copy of the row above (up),
// the mean of left and above (average) and Paeth's own prediction (paeth),
// over varied alpha.
Rgba EveryFilterPicture() {
  constexpr int kWidth = 24;
  constexpr int kHeight = 15;
  constexpr std::size_t kStride = kWidth * 4;
  Rng rng(20261215);
  const auto noise = [&rng] { return static_cast<std::uint8_t>(rng.Uniform() * 256.0); };
  Rgba rgba{kWidth, kHeight, {}};
  Bytes previous(kStride, 0);
  for (int y = 0; y < kHeight; ++y) {
    Bytes row(kStride);
    for (std::size_t i = 0; i < kStride; ++i) {
      const int left = i >= 4 ? row[i - 4] : noise();
      const int up = previous[i];
      const int upLeft = i >= 4 ? previous[i - 4] : 0;
      int p = left + up - upLeft;
      const int pa = std::abs(p - left);
      const int pb = std::abs(p - up);
      const int pc = std::abs(p - upLeft);
      switch (y % 5) {
        case 0:
          row[i] = noise();
          break;
        case 1:
          row[i] = static_cast<std::uint8_t>(i >= 4 ? left + 7 * (y + 1) : left);
          break;
        case 2:
          row[i] = previous[i];
          break;
        case 3:
          row[i] = static_cast<std::uint8_t>((left + up) / 2);
          break;
        default:
          row[i] = static_cast<std::uint8_t>(pa <= pb && pa <= pc ? left : pb <= pc ? up : upLeft);
      }
    }
    rgba.pixels.insert(rgba.pixels.end(), row.begin(), row.end());
    previous = row;
  }
  return rgba;
}

struct PngCase {
  std::string name;
  std::function<Rgba()> picture;
};

void PrintTo(const PngCase& c, std::ostream* os) { *os << c.name; }

class PngRoundTrip : public testing::TestWithParam<PngCase> {};

TEST_P(PngRoundTrip, LibpngReadsBackTheSamePixels) {
  const Rgba expected = GetParam().picture();
  const Bytes file = EncodePng(FromRgba(expected));
  Rgba decoded;
  ASSERT_EQ(Decode(file, decoded), "");
  EXPECT_EQ(decoded.width, expected.width);
  EXPECT_EQ(decoded.height, expected.height);
  EXPECT_EQ(decoded.pixels, expected.pixels);
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, PngRoundTrip,
    testing::Values(PngCase{"OnePixel",
                            [] {
                              return Rgba{1, 1, {200, 100, 50, 255}};
                            }},
                    // Colour kept under every alpha, fully transparent included.
                    PngCase{"Alpha",
                            [] {
                              return Rgba{3, 1, {9, 8, 7, 0, 90, 80, 70, 128, 1, 2, 3, 255}};
                            }},
                    PngCase{"EveryFilter", EveryFilterPicture},
                    PngCase{"Icon48", [] { return ToRgba(DrawIcon(48, true)); }},
                    PngCase{"Icon256", [] { return ToRgba(DrawIcon(256, true)); }}),
    [](const testing::TestParamInfo<PngCase>& info) { return info.param.name; });

TEST(PngFilters, TheEveryFilterPictureTakesAllFive) {
  const Rgba picture = EveryFilterPicture();
  const std::vector<int> filters = RowFilters(EncodePng(FromRgba(picture)), picture);
  ASSERT_EQ(filters.size(), static_cast<std::size_t>(picture.height));
  EXPECT_EQ(std::set<int>(filters.begin(), filters.end()), (std::set<int>{0, 1, 2, 3, 4}));
}

}  // namespace
}  // namespace zorbicle::asset_generator
