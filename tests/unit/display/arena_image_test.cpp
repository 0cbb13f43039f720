// The arena canvas: boxes over the background picture, clears back to it, and
// the record of what changed that the window redraws from.
#include "display/arena_image.h"

#include <gtest/gtest.h>

#include <vector>

namespace zorbicle::display {
namespace {

// A background with a different colour in every pixel, wider than the canvas.
Image Background() {
  Image image(500, 300);
  for (int y = 0; y < 300; ++y) {
    for (int x = 0; x < 500; ++x) image.Set(x, y, MakeArgb(x % 256, y % 256, x / 256));
  }
  return image;
}

TEST(ArenaImage, BoxPaintsBothCornersInclusiveInEitherOrder) {
  const Image background = Background();
  ArenaImage canvas([&] { return background; });
  canvas.TakeChanges();
  canvas.Box(17, 11, 12, 6, {159, 80, 159});
  EXPECT_EQ(canvas.TakeChanges(), (std::vector<Rect>{{12, 6, 6, 6}}));
  const Image& pixels = canvas.Pixels();
  for (int y = 5; y <= 12; ++y) {
    for (int x = 11; x <= 18; ++x) {
      const bool inside = x >= 12 && x <= 17 && y >= 6 && y <= 11;
      EXPECT_EQ(pixels.At(x, y), inside ? MakeArgb(159, 80, 159) : background.At(x, y))
          << "at (" << x << ", " << y << ")";
    }
  }
}

TEST(ArenaImage, BoxOverTheEdgeIsCutToTheCanvas) {
  ArenaImage canvas(Background);
  canvas.TakeChanges();
  canvas.Box(474, 294, 485, 305, {255, 255, 0});
  EXPECT_EQ(canvas.TakeChanges(), (std::vector<Rect>{{474, 294, 6, 6}}));
  EXPECT_EQ(canvas.Pixels().At(479, 299), MakeArgb(255, 255, 0));
  canvas.Box(480, 0, 490, 10, {255, 255, 0});
  EXPECT_TRUE(canvas.TakeChanges().empty()) << "a box wholly off the canvas changes nothing";
}

TEST(ArenaImage, ClearShowsTheBackgroundsTopLeftAgain) {
  const Image background = Background();
  ArenaImage canvas([&] { return background; });
  canvas.Box(0, 0, 479, 299, {0, 255, 0});
  canvas.TakeChanges();
  canvas.Clear();
  EXPECT_EQ(canvas.TakeChanges(), (std::vector<Rect>{{0, 0, 480, 300}}));
  ASSERT_EQ(canvas.Pixels().Width(), 480);
  ASSERT_EQ(canvas.Pixels().Height(), 300);
  for (int y = 0; y < 300; ++y) {
    for (int x = 0; x < 480; ++x)
      ASSERT_EQ(canvas.Pixels().At(x, y), background.At(x, y)) << x << ", " << y;
  }
}

}  // namespace
}  // namespace zorbicle::display
