// The pixel image: fills and blits stay inside the image and the clip, and a
// scaled blit turns each source pixel into a block.
#include "platform/image.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zorbicle {
namespace {

constexpr Argb kRed = MakeArgb(255, 0, 0);
constexpr Argb kGreen = MakeArgb(0, 255, 0);
constexpr Argb kBlue = MakeArgb(0, 0, 255);
constexpr Argb kWhite = MakeArgb(255, 255, 255);
constexpr Argb kGrey = MakeArgb(10, 10, 10);

// Rows of the image as the characters '.' (grey) and 'R', 'G', 'B', 'W'.
std::vector<std::string> Picture(const Image& image) {
  std::vector<std::string> rows;
  for (int y = 0; y < image.Height(); ++y) {
    std::string row;
    for (int x = 0; x < image.Width(); ++x) {
      switch (image.At(x, y)) {
        case kRed:
          row += 'R';
          break;
        case kGreen:
          row += 'G';
          break;
        case kBlue:
          row += 'B';
          break;
        case kWhite:
          row += 'W';
          break;
        case kGrey:
          row += '.';
          break;
        default:
          row += '?';
          break;
      }
    }
    rows.push_back(row);
  }
  return rows;
}

Image TwoByTwo() {
  Image source(2, 2);
  source.Set(0, 0, kRed);
  source.Set(1, 0, kGreen);
  source.Set(0, 1, kBlue);
  source.Set(1, 1, kWhite);
  return source;
}

TEST(Image, BlitAtScaleTwoMakesTwoByTwoBlocks) {
  Image image(6, 6, kGrey);
  image.Blit(TwoByTwo(), 1, 1, image.Bounds(), 2);
  EXPECT_EQ(Picture(image), (std::vector<std::string>{
                                "......",
                                ".RRGG.",
                                ".RRGG.",
                                ".BBWW.",
                                ".BBWW.",
                                "......",
                            }));
}

TEST(Image, BlitChangesOnlyPixelsInsideTheClipAndTheImage) {
  Image image(5, 4, kGrey);
  image.Blit(TwoByTwo(), 2, -1, {0, 0, 4, 4}, 2);
  EXPECT_EQ(Picture(image), (std::vector<std::string>{
                                "..RR.",
                                "..BB.",
                                "..BB.",
                                ".....",
                            }));
}

struct FillCase {
  const char* what;
  Rect area;
  std::vector<std::string> expected;
};

TEST(Image, FillIsClippedToTheImage) {
  const FillCase cases[] = {
      {"inside", {1, 1, 2, 1}, {"....", ".RR.", "...."}},
      {"over the top-left corner", {-2, -1, 3, 2}, {"R...", "....", "...."}},
      {"over the bottom-right corner", {3, 2, 5, 5}, {"....", "....", "...R"}},
      {"larger than the image", {-5, -5, 20, 20}, {"RRRR", "RRRR", "RRRR"}},
      {"wholly outside", {4, 0, 3, 3}, {"....", "....", "...."}},
      {"empty", {1, 1, 0, 2}, {"....", "....", "...."}},
  };
  for (const FillCase& c : cases) {
    Image image(4, 3, kGrey);
    image.Fill(c.area, kRed);
    EXPECT_EQ(Picture(image), c.expected) << c.what;
  }
}

// A view draws into pixels it does not own, a row at a time, rows a stride
// apart, and never beyond its own width: the screen's memory around it is
// left alone.
TEST(Image, AViewDrawsOnlyIntoItsPlaceInSomeoneElsesPixels) {
  Image screen(6, 4, kGrey);
  Image view = Image::View(screen.Row(1) + 1, 3, 2, screen.Stride());
  EXPECT_TRUE(view.IsView());
  EXPECT_FALSE(screen.IsView());
  view.Fill({-5, -5, 20, 20}, kRed);
  EXPECT_EQ(Picture(screen), (std::vector<std::string>{"......", ".RRR..", ".RRR..", "......"}));

  // A copy owns its pixels; a move keeps the view's place.
  Image copy = view;
  EXPECT_FALSE(copy.IsView());
  copy.Fill(copy.Bounds(), kGrey);
  EXPECT_EQ(Picture(screen)[1], ".RRR..") << "drawing into a copy changed the screen";
  Image moved = std::move(view);
  EXPECT_TRUE(moved.IsView());
  EXPECT_EQ(moved.Row(0), screen.Row(1) + 1);
  moved.Set(2, 1, kGrey);
  EXPECT_EQ(Picture(screen)[2], ".RR...");
}

}  // namespace
}  // namespace zorbicle
