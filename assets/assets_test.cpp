// Checks the embedded pictures: each must be a BMP the game can decode, of the
// size and depth it expects, and the arena background and side panel must keep
// to the colours the rest of the screen is designed around.

#include "assets/assets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace zorbicle::assets {
namespace {

struct Rgb {
  int r = 0;
  int g = 0;
  int b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

std::ostream& operator<<(std::ostream& os, const Rgb& c) {
  return os << "(" << c.r << "," << c.g << "," << c.b << ")";
}

struct Bitmap {
  int width = 0;
  int height = 0;
  int bpp = 0;
  std::size_t palette_size = 0;
  std::vector<Rgb> pixels;  // top row first

  Rgb At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

std::uint32_t Le(const Blob& blob, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | blob.data[at + static_cast<std::size_t>(i)];
  return v;
}

// Decodes the uncompressed, bottom-up BMPs the game ships. Returns an empty
// string on success, otherwise what is wrong with the file.
std::string Decode(const Blob& blob, Bitmap& out) {
  if (blob.data == nullptr || blob.size < 54) return "shorter than a BMP header";
  if (blob.data[0] != 'B' || blob.data[1] != 'M') return "no BM signature";
  if (Le(blob, 2, 4) != blob.size) return "file size field is " + std::to_string(Le(blob, 2, 4));
  const std::size_t data_offset = Le(blob, 10, 4);
  if (Le(blob, 14, 4) != 40) return "not a BITMAPINFOHEADER";
  const auto width = static_cast<std::int32_t>(Le(blob, 18, 4));
  const auto height = static_cast<std::int32_t>(Le(blob, 22, 4));
  if (width <= 0 || height <= 0) return "not a bottom-up image with positive size";
  if (Le(blob, 26, 2) != 1) return "planes is not 1";
  const int bpp = static_cast<int>(Le(blob, 28, 2));
  if (bpp != 4 && bpp != 8 && bpp != 24) return "unexpected bit depth " + std::to_string(bpp);
  if (Le(blob, 30, 4) != 0) return "compressed (not BI_RGB)";

  std::vector<Rgb> palette;
  if (bpp <= 8) {
    std::size_t count = Le(blob, 46, 4);
    if (count == 0) count = std::size_t{1} << bpp;
    if (count > (std::size_t{1} << bpp)) return "palette larger than the bit depth allows";
    if (54 + count * 4 > data_offset) return "palette overlaps the pixel data";
    for (std::size_t i = 0; i < count; ++i) {
      const std::size_t at = 54 + i * 4;
      palette.push_back({blob.data[at + 2], blob.data[at + 1], blob.data[at]});
    }
  }

  const std::size_t stride =
      (static_cast<std::size_t>(width) * static_cast<std::size_t>(bpp) + 31) / 32 * 4;
  if (data_offset > blob.size ||
      blob.size - data_offset < stride * static_cast<std::size_t>(height)) {
    return "pixel data truncated";
  }

  out = Bitmap{width, height, bpp, palette.size(), {}};
  out.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    const std::size_t row = data_offset + static_cast<std::size_t>(height - 1 - y) * stride;
    for (int x = 0; x < width; ++x) {
      const auto ux = static_cast<std::size_t>(x);
      Rgb& px = out.pixels[static_cast<std::size_t>(y * width + x)];
      if (bpp == 24) {
        px = {blob.data[row + ux * 3 + 2], blob.data[row + ux * 3 + 1], blob.data[row + ux * 3]};
        continue;
      }
      std::size_t index = blob.data[row + ux * static_cast<std::size_t>(bpp) / 8];
      if (bpp == 4) index = (x % 2 == 0) ? index >> 4 : index & 0x0F;
      if (index >= palette.size()) return "pixel refers past the palette";
      px = palette[index];
    }
  }
  return "";
}

Bitmap DecodeOrFail(const Blob& blob) {
  Bitmap bmp;
  const std::string error = Decode(blob, bmp);
  EXPECT_EQ(error, "");
  return bmp;
}

// --- Every picture: format, size and depth -----------------------------------

struct PictureCase {
  const char* name;
  Blob (*get)();
  int width;
  int height;
  int bpp;
};

void PrintTo(const PictureCase& c, std::ostream* os) { *os << c.name; }

class PictureFormat : public ::testing::TestWithParam<PictureCase> {};

TEST_P(PictureFormat, DecodesWithExpectedSizeAndDepth) {
  const PictureCase& c = GetParam();
  Bitmap bmp;
  ASSERT_EQ(Decode(c.get(), bmp), "");
  EXPECT_EQ(bmp.width, c.width);
  EXPECT_EQ(bmp.height, c.height);
  EXPECT_EQ(bmp.bpp, c.bpp);
  if (c.bpp <= 8) {
    EXPECT_LE(bmp.palette_size, std::size_t{1} << c.bpp);
  }
}

INSTANTIATE_TEST_SUITE_P(Embedded, PictureFormat,
                         ::testing::Values(PictureCase{"ArenaBackground", ArenaBackground, 500, 300,
                                                       24},
                                           PictureCase{"SidePanel", SidePanelTexture, 182, 360, 8},
                                           PictureCase{"Logo", Logo, 256, 47, 8},
                                           PictureCase{"Icon32", Icon32, 32, 32, 4},
                                           PictureCase{"Icon16", Icon16, 16, 16, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Colour rules ----------------------------------------------------------------

// Trails are painted at no less than 62 % brightness; the background has to
// stay below that everywhere or a faint trail would vanish into it.
TEST(ArenaBackground, StaysDarkButIsNotFlat) {
  const Bitmap bmp = DecodeOrFail(ArenaBackground());
  ASSERT_FALSE(bmp.pixels.empty());
  int brightest = 0;
  for (const Rgb& p : bmp.pixels) brightest = std::max({brightest, p.r, p.g, p.b});
  EXPECT_LE(brightest, 162);

  const auto distinct = std::any_of(bmp.pixels.begin(), bmp.pixels.end(),
                                    [&](const Rgb& p) { return !(p == bmp.pixels.front()); });
  EXPECT_TRUE(distinct) << "background is one flat colour";
}

TEST(SidePanel, EveryPixelLiesBetweenTheTwoEndColours) {
  const Rgb darkest{37, 37, 87};
  const Rgb lightest{128, 128, 178};
  const Bitmap bmp = DecodeOrFail(SidePanelTexture());
  ASSERT_FALSE(bmp.pixels.empty());

  bool saw_darkest = false;
  bool saw_lightest = false;
  for (int y = 0; y < bmp.height; ++y) {
    for (int x = 0; x < bmp.width; ++x) {
      const Rgb p = bmp.At(x, y);
      // On the line from darkest to lightest: grey-blue with blue 50 above red.
      const bool on_line = p.r == p.g && p.b == p.r + 50 && p.r >= darkest.r && p.r <= lightest.r;
      ASSERT_TRUE(on_line) << "pixel " << p << " at (" << x << "," << y << ")";
      saw_darkest |= p == darkest;
      saw_lightest |= p == lightest;
    }
  }
  EXPECT_TRUE(saw_darkest) << "darkest colour " << darkest << " never occurs";
  EXPECT_TRUE(saw_lightest) << "lightest colour " << lightest << " never occurs";
}

// The logo sits on a white panel: its border must be pure white so no seam
// shows, and the lettering must be dark enough to read on it.
TEST(Logo, HasWhiteBorderAndDarkLettering) {
  const Rgb white{255, 255, 255};
  const Bitmap bmp = DecodeOrFail(Logo());
  ASSERT_FALSE(bmp.pixels.empty());
  for (int x = 0; x < bmp.width; ++x) {
    EXPECT_EQ(bmp.At(x, 0), white) << "top row, x=" << x;
    EXPECT_EQ(bmp.At(x, bmp.height - 1), white) << "bottom row, x=" << x;
  }
  for (int y = 0; y < bmp.height; ++y) {
    EXPECT_EQ(bmp.At(0, y), white) << "left column, y=" << y;
    EXPECT_EQ(bmp.At(bmp.width - 1, y), white) << "right column, y=" << y;
  }
  const auto dark = std::count_if(bmp.pixels.begin(), bmp.pixels.end(),
                                  [](const Rgb& p) { return p.r + p.g + p.b < 3 * 80; });
  EXPECT_GT(dark, static_cast<std::ptrdiff_t>(bmp.pixels.size() / 10))
      << "too little dark lettering";
}

}  // namespace
}  // namespace zorbicle::assets
