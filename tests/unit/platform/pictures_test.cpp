// Decoding the embedded BMP pictures.
#include "platform/pictures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace zorbicle::platform {
namespace {

void PutLittleEndian(std::vector<unsigned char>& bytes, std::uint32_t value, int size) {
  for (int i = 0; i < size; ++i) bytes.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

// A 2 x 2 picture in 24-bit colour: red, green over blue, white. BMP stores
// the bottom row first, blue-green-red, each row padded to four bytes.
std::vector<unsigned char> TwoByTwoBmp() {
  std::vector<unsigned char> bmp{'B', 'M'};
  PutLittleEndian(bmp, 54 + 16, 4);  // file size
  PutLittleEndian(bmp, 0, 4);
  PutLittleEndian(bmp, 54, 4);  // where the pixels start
  PutLittleEndian(bmp, 40, 4);  // info header size
  PutLittleEndian(bmp, 2, 4);   // width
  PutLittleEndian(bmp, 2, 4);   // height, bottom-up
  PutLittleEndian(bmp, 1, 2);   // planes
  PutLittleEndian(bmp, 24, 2);  // bits per pixel
  for (int i = 0; i < 6; ++i) PutLittleEndian(bmp, 0, 4);
  const unsigned char pixels[] = {
      0xFF, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0, 0,  // blue, white
      0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0, 0,  // red, green
  };
  bmp.insert(bmp.end(), std::begin(pixels), std::end(pixels));
  return bmp;
}

TEST(DecodeBmp, GivesOpaquePixelsTopRowFirst) {
  const std::vector<unsigned char> bmp = TwoByTwoBmp();
  const Image image = DecodeBmp(bmp.data(), bmp.size());
  ASSERT_EQ(image.Width(), 2);
  ASSERT_EQ(image.Height(), 2);
  EXPECT_EQ(image.At(0, 0), MakeArgb(255, 0, 0));
  EXPECT_EQ(image.At(1, 0), MakeArgb(0, 255, 0));
  EXPECT_EQ(image.At(0, 1), MakeArgb(0, 0, 255));
  EXPECT_EQ(image.At(1, 1), MakeArgb(255, 255, 255));
}

TEST(DecodeBmp, BytesThatAreNoPictureGiveAnEmptyImage) {
  const std::vector<unsigned char> bmp = TwoByTwoBmp();
  const unsigned char text[] = "not a picture at all";
  const struct {
    const char* what;
    const unsigned char* data;
    std::size_t size;
  } cases[] = {
      {"text", text, sizeof text},
      {"a cut-off header", bmp.data(), 20},
      {"no bytes", bmp.data(), 0},
  };
  for (const auto& c : cases) {
    const Image image = DecodeBmp(c.data, c.size);
    EXPECT_EQ(image.Width() * image.Height(), 0) << c.what;
  }
}

}  // namespace
}  // namespace zorbicle::platform
