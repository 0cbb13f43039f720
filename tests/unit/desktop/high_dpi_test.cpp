// The window drawn at twice its size for a 192-dpi desktop, with no display:
// the frame, the arena and the pictures doubled by whole pixels, and text
// drawn at the larger size rather than enlarged.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "assets/assets.h"
#include "display/arena_image.h"
#include "display/layout.h"
#include "display/window_painter.h"
#include "platform/image.h"
#include "platform/pictures.h"
#include "platform/ttf_fonts.h"

namespace zorbicle::display {
namespace {

std::string Hex(Argb c) {
  char text[16];
  std::snprintf(text, sizeof text, "%06X", static_cast<unsigned>(c & 0xFFFFFF));
  return text;
}

Image Decode(assets::Blob blob) { return platform::DecodeBmp(blob.data, blob.size); }

// The window's canvas and painter as the game loads them at a scale, with the
// system's fonts, everything drawn once.
struct Loaded {
  std::unique_ptr<ArenaImage> canvas;
  std::unique_ptr<WindowPainter> painter;
};

Loaded Load(int scale) {
  Loaded content;
  content.canvas = std::make_unique<ArenaImage>([] { return Decode(assets::ArenaBackground()); });
  std::string error;
  content.painter =
      WindowPainter::Create({Decode(assets::SidePanelTexture()), Decode(assets::Logo())},
                            *content.canvas, scale, platform::OpenSystemFont, error);
  EXPECT_NE(content.painter, nullptr) << error;
  if (content.painter != nullptr) content.painter->Redraw();
  content.canvas->TakeChanges();
  return content;
}

// Shows only the labels named (none for an empty list) and draws.
void ShowOnlyLabels(WindowPainter& painter, const std::vector<std::string>& names) {
  const auto controls = Controls();
  for (std::size_t i = 0; i < controls.size(); ++i) {
    if (controls[i].kind != ControlKind::kLabel) continue;
    painter.SetVisible(i, std::find(names.begin(), names.end(), controls[i].name) != names.end());
  }
  painter.Redraw();
}

TEST(HighDpiTest, WithoutTextTheScaleTwoFrameIsTheScaleOneFrameWithEveryPixelDoubled) {
  Loaded one = Load(1), two = Load(2);
  ASSERT_NE(one.painter, nullptr);
  ASSERT_NE(two.painter, nullptr);
  ShowOnlyLabels(*one.painter, {});
  ShowOnlyLabels(*two.painter, {});
  const Image& small = one.painter->Frame();
  const Image& large = two.painter->Frame();
  ASSERT_EQ(small.Width(), kFormWidth);
  ASSERT_EQ(small.Height(), kFormHeight);
  ASSERT_EQ(large.Width(), 2 * kFormWidth);
  ASSERT_EQ(large.Height(), 2 * kFormHeight);

  int differing = 0, firstX = -1, firstY = -1;
  for (int y = 0; y < large.Height(); ++y) {
    for (int x = 0; x < large.Width(); ++x) {
      if (large.At(x, y) == small.At(x / 2, y / 2)) continue;
      if (differing++ == 0) firstX = x, firstY = y;
    }
  }
  EXPECT_EQ(differing, 0) << "first at device pixel (" << firstX << ", " << firstY
                          << "): " << Hex(large.At(firstX, firstY)) << " instead of "
                          << Hex(small.At(firstX / 2, firstY / 2));
}

// A cell painted on the canvas, shown through the painter as the main
// window's tick shows it.
struct CellCase {
  int x, y;  // the cell, 1..80 and 1..50
  Rgb colour;
};

void PrintTo(const CellCase& c, std::ostream* os) {
  *os << "cell (" << c.x << ", " << c.y << ") in (" << int{c.colour.r} << ", " << int{c.colour.g}
      << ", " << int{c.colour.b} << ")";
}

class HighDpiCellTest : public ::testing::TestWithParam<CellCase> {};

TEST_P(HighDpiCellTest, ACellCoversTwelveByTwelveDevicePixelsAndNothingAround) {
  const CellCase c = GetParam();
  Loaded content = Load(2);
  ASSERT_NE(content.painter, nullptr);
  ArenaImage& canvas = *content.canvas;
  WindowPainter& painter = *content.painter;

  canvas.Box(6 * c.x - 6, 6 * c.y - 6, 6 * c.x - 1, 6 * c.y - 1, c.colour);
  for (const Rect& changed : canvas.TakeChanges()) painter.InvalidateCanvas(changed);
  const std::vector<Rect> drawn = painter.Redraw();

  const Image& frame = painter.Frame();
  ASSERT_EQ(frame.Width(), 1324);
  ASSERT_EQ(frame.Height(), 742);
  const Rect cell{12 * c.x - 12, 12 * c.y - 12, 12, 12};
  EXPECT_TRUE(std::any_of(drawn.begin(), drawn.end(), [&](const Rect& r) {
    return Intersect(r, cell) == cell;
  })) << "the cell's device pixels were not handed to the screen";

  const Argb colour = MakeArgb(c.colour.r, c.colour.g, c.colour.b);
  const Rect around = Intersect({cell.x - 3, cell.y - 3, 18, 18}, {0, 0, 960, 600});
  for (int y = around.y; y < around.Bottom(); ++y) {
    for (int x = around.x; x < around.Right(); ++x) {
      const bool inside = x >= cell.x && x < cell.Right() && y >= cell.y && y < cell.Bottom();
      // Outside the cell the canvas's own pixel, doubled.
      const Argb expected = inside ? colour : canvas.Pixels().At(x / 2, y / 2);
      ASSERT_EQ(Hex(frame.At(x, y)), Hex(expected)) << "device pixel (" << x << ", " << y << ")";
      if (!inside) {
        ASSERT_NE(frame.At(x, y), colour) << "device pixel (" << x << ", " << y << ")";
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cells, HighDpiCellTest,
                         ::testing::Values(CellCase{3, 2, {0, 159, 0}},     // player 1's first cell
                                           CellCase{1, 1, {159, 80, 159}},  // the top-left corner
                                           CellCase{
                                               80, 50, {255, 255, 0}},  // the bottom-right corner
                                           CellCase{41, 25, {0, 159, 159}}));

// One label's text, as the painter draws it at a scale.
struct Ink {
  int pixels = 0;
  int halfTone = 0;  // neither the text's full colour nor untouched
  Rect bounds;
  // Of the 2 x 2 blocks at even device pixels that hold ink, how many are
  // not four equal pixels.
  int blocks = 0;
  int unevenBlocks = 0;
};

Ink InkOf(const std::string& label, int scale) {
  Ink ink;
  Loaded content = Load(scale);
  if (content.painter == nullptr) return ink;
  WindowPainter& painter = *content.painter;
  ShowOnlyLabels(painter, {});
  const Image bare = painter.Frame();
  ShowOnlyLabels(painter, {label});
  const Image& text = painter.Frame();
  const Argb colour = Controls()[FindControl(label)].colour;

  int left = text.Width(), top = text.Height(), right = 0, bottom = 0;
  for (int y = 0; y < text.Height(); ++y) {
    for (int x = 0; x < text.Width(); ++x) {
      if (text.At(x, y) == bare.At(x, y)) continue;
      ++ink.pixels;
      if (text.At(x, y) != colour) ++ink.halfTone;
      left = std::min(left, x), top = std::min(top, y);
      right = std::max(right, x + 1), bottom = std::max(bottom, y + 1);
    }
  }
  if (ink.pixels > 0) ink.bounds = {left, top, right - left, bottom - top};
  for (int y = top & ~1; y < bottom && y + 1 < text.Height(); y += 2) {
    for (int x = left & ~1; x < right && x + 1 < text.Width(); x += 2) {
      const Argb a = text.At(x, y), b = text.At(x + 1, y), c = text.At(x, y + 1),
                 d = text.At(x + 1, y + 1);
      const bool inked = a != bare.At(x, y) || b != bare.At(x + 1, y) || c != bare.At(x, y + 1) ||
                         d != bare.At(x + 1, y + 1);
      if (!inked) continue;
      ++ink.blocks;
      if (a != b || a != c || a != d) ++ink.unevenBlocks;
    }
  }
  return ink;
}

TEST(HighDpiTest, TextIsDrawnAtTheLargerSizeNotEnlarged) {
  for (const std::string label : {"Label3", "Label14"}) {
    SCOPED_TRACE(label);
    const Ink one = InkOf(label, 1);
    const Ink two = InkOf(label, 2);
    ASSERT_GT(one.pixels, 20);
    ASSERT_GT(two.pixels, 20);

    // Twice the size both ways.
    EXPECT_NEAR(double(two.bounds.w) / one.bounds.w, 2.0, 0.25);
    EXPECT_NEAR(double(two.bounds.h) / one.bounds.h, 2.0, 0.25);

    // Smoothed edges are about as thick in device pixels at either size, so
    // their share of the ink shrinks as the strokes grow; text blown up and
    // smoothed would have a larger share.
    const double shareOne = double(one.halfTone) / one.pixels;
    const double shareTwo = double(two.halfTone) / two.pixels;
    EXPECT_LE(shareTwo, shareOne * 1.1)
        << "half-tone share " << shareOne << " at scale 1, " << shareTwo << " at scale 2";

    // Text blown up by whole pixels is all 2 x 2 blocks of one colour.
    EXPECT_GT(two.unevenBlocks, two.blocks / 4)
        << two.unevenBlocks << " of " << two.blocks << " inked 2 x 2 blocks are uneven";
  }
}

}  // namespace
}  // namespace zorbicle::display
