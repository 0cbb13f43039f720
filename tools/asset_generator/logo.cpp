// Logo: "ZORBICLE" built from trail cells, with the four players' trails
// running underneath on a white panel.
#include <array>
#include <cstddef>
#include <string>

#include "tools/asset_generator/pictures.h"

namespace zorbicle::asset_generator {
namespace {

constexpr int kGlyphRows = 7;
using Glyph = std::array<const char*, kGlyphRows>;

struct Letter {
  char ch;
  Glyph rows;
};

constexpr std::array<Letter, 8> kFont = {{
    {'Z', {"#####", "...##", "..##.", "..#..", ".##..", "##...", "#####"}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.##.", "#..##", "#...#"}},
    {'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
    {'I', {"###", ".#.", ".#.", ".#.", ".#.", ".#.", "###"}},
    {'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
}};

const Glyph& GlyphFor(char ch) {
  for (const Letter& l : kFont) {
    if (l.ch == ch) return l.rows;
  }
  return kFont[0].rows;
}

int GlyphWidth(const Glyph& g) { return static_cast<int>(std::string(g[0]).size()); }

}  // namespace

IndexedPicture DrawLogo() {
  constexpr int kWidth = 256;
  constexpr int kHeight = 47;
  constexpr int kScale = 4;  // supersampling
  constexpr int kCell = 5;   // one font pixel
  const std::string word = "ZORBICLE";

  int cellsWide = -1;
  for (char ch : word) cellsWide += GlyphWidth(GlyphFor(ch)) + 1;
  const int textWidth = cellsWide * kCell;
  const int left = (kWidth - textWidth) / 2;
  const int top = 3;

  const Colour white{255, 255, 255};
  const Colour faceTop{30, 42, 98};
  const Colour faceBottom{14, 20, 52};
  Image img(kWidth * kScale, kHeight * kScale, white);

  // Trails underneath the word: one per player, tail faint, head at full
  // brightness, each a little longer than the one before.
  const int trailY = top + kGlyphRows * kCell + 3;
  const int trailHeight = 4;
  const int segmentGap = 3;
  const int segmentWidth = (textWidth - 3 * segmentGap) / 4;
  for (int p = 0; p < 4; ++p) {
    const Colour full = PlayerColour(p + 1);
    const int x0 = left + p * (segmentWidth + segmentGap);
    for (int x = x0; x < x0 + segmentWidth; ++x) {
      const double t = static_cast<double>(x - x0) / (segmentWidth - 1);
      const Colour c = full * (0.62 + 0.38 * t);
      // Pale where faint so the tail fades into the white panel.
      const Colour shown = Lerp(Lerp(white, c, 0.35), c, Smoothstep(0.0, 0.7, t));
      img.FillRect(x * kScale, trailY * kScale, (x + 1) * kScale, (trailY + trailHeight) * kScale,
                   shown);
    }
    // The head: a darker rim so even the yellow reads on white.
    const Colour head = full * 0.8;
    const int hx = x0 + segmentWidth - trailHeight;
    img.FillRect(hx * kScale, trailY * kScale, (hx + trailHeight) * kScale,
                 (trailY + trailHeight) * kScale, head);
    img.FillRect(hx * kScale + kScale, trailY * kScale + kScale,
                 (hx + trailHeight) * kScale - kScale, (trailY + trailHeight) * kScale - kScale,
                 full);
  }

  auto forEachCell = [&](auto&& paint) {
    int cx = left;
    for (char ch : word) {
      const Glyph& g = GlyphFor(ch);
      for (int row = 0; row < kGlyphRows; ++row) {
        for (int col = 0; col < GlyphWidth(g); ++col) {
          if (g[static_cast<std::size_t>(row)][col] == '#')
            paint(cx + col * kCell, top + row * kCell);
        }
      }
      cx += (GlyphWidth(g) + 1) * kCell;
    }
  };

  // Soft drop shadow first, then the letter faces on top.
  forEachCell([&](int x, int y) {
    img.FillRect((x + 2) * kScale, (y + 2) * kScale, (x + kCell + 2) * kScale,
                 (y + kCell + 2) * kScale, Colour{150, 160, 190, 0.55});
  });
  forEachCell([&](int x, int y) {
    for (int sy = 0; sy < kCell * kScale; ++sy) {
      const double t = static_cast<double>(y * kScale + sy - top * kScale) /
                       (static_cast<double>(kGlyphRows) * kCell * kScale);
      img.FillRect(x * kScale, y * kScale + sy, (x + kCell) * kScale, y * kScale + sy + 1,
                   Lerp(faceTop, faceBottom, t));
    }
  });
  // A one-pixel highlight along the upper edges of each letter gives the
  // blocks a little relief without striping every cell.
  int gx = left;
  for (char ch : word) {
    const Glyph& g = GlyphFor(ch);
    for (int row = 0; row < kGlyphRows; ++row) {
      for (int col = 0; col < GlyphWidth(g); ++col) {
        if (g[static_cast<std::size_t>(row)][col] != '#') continue;
        if (row > 0 && g[static_cast<std::size_t>(row - 1)][col] == '#') continue;
        const int x = gx + col * kCell;
        const int y = top + row * kCell;
        img.FillRect(x * kScale, y * kScale, (x + kCell) * kScale, (y + 1) * kScale,
                     Colour{110, 130, 200, 0.6});
      }
    }
    gx += (GlyphWidth(g) + 1) * kCell;
  }

  const Image small = img.Downsample(kScale);
  return {kWidth, kHeight, Quantize(small.ToRgb8(), 256, {{255, 255, 255}})};
}

}  // namespace zorbicle::asset_generator
