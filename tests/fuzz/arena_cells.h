// The arena image as the game fuzzer reads it: a cell at a time, in the
// colours the players paint, and whole images compared pixel by pixel.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/model.h"
#include "platform/image.h"

// The loops over every pixel of an image, which only ever read it within its
// checked size, skip the sanitizers altogether: they run after every tick.
#define PIXEL_LOOP __attribute__((no_sanitize("address", "undefined")))

namespace zorbicle::fuzz {

constexpr int kColumns = 80;
constexpr int kRows = 50;
constexpr int kCell = 6;
constexpr int kCells = kColumns * kRows;
constexpr int kCanvasWidth = kColumns * kCell;  // 480
constexpr int kCanvasHeight = kRows * kCell;    // 300

constexpr std::array<Rgb, 4> kFullColours{
    {{0, 255, 0}, {255, 128, 255}, {0, 255, 255}, {255, 255, 0}}};

// A full component of 255 or 128 (or 0) at pulse level |PulseStep|.
constexpr std::uint8_t Dimmed(std::uint8_t full, int level) {
  switch (full) {
    case 255:
      return static_cast<std::uint8_t>(159 + 12 * level);
    case 128:
      return static_cast<std::uint8_t>(80 + 6 * level);
    default:
      return 0;
  }
}

constexpr Argb PlayerColourAt(int player, int pulseStep) {
  const Rgb full = kFullColours[static_cast<std::size_t>(player - 1)];
  const int level = pulseStep < 0 ? -pulseStep : pulseStep;
  return MakeArgb(Dimmed(full.r, level), Dimmed(full.g, level), Dimmed(full.b, level));
}

// The colour of every cell, column by column, as the checks walk the arena.
using CellColours = std::array<Argb, kCells>;

constexpr std::size_t CellIndex(int x, int y) {
  return static_cast<std::size_t>((x - 1) * kRows + (y - 1));
}

// Whether the cell (x, y), counted from 1, is of one colour all over: paint
// off the grid leaves one that is not.
PIXEL_LOOP inline bool CellIsWhole(const Image& image, int x, int y) {
  const Argb corner = image.At((x - 1) * kCell, (y - 1) * kCell);
  Argb differs = 0;
  for (int r = 0; r < kCell; ++r) {
    const Argb* row = image.Row((y - 1) * kCell + r) + (x - 1) * kCell;
    for (int k = 0; k < kCell; ++k) differs |= row[k] ^ corner;
  }
  return differs == 0;
}

struct Cell {
  int x, y;
};

// Reads the arena image, of its checked size, into one colour a cell, its
// top-left pixel's. With whole, every pixel is looked at too, and the first
// cell not of one colour all over is returned; otherwise the caller looks at
// the cells that changed.
PIXEL_LOOP inline std::optional<Cell> ReadCells(const Image& image, CellColours& cells,
                                                bool whole) {
  Argb* out = cells.data();
  for (int cy = 0; cy < kRows; ++cy) {
    const Argb* top = image.Row(cy * kCell);
    for (int cx = 0; cx < kColumns; ++cx) out[cx * kRows + cy] = top[cx * kCell];
    if (!whole) continue;
    Argb differs = 0;
    for (int r = 1; r < kCell; ++r) {
      const Argb* row = image.Row(cy * kCell + r);
      for (int i = 0; i < kCanvasWidth; ++i) differs |= row[i] ^ top[i];
    }
    for (int i = 0; i < kCanvasWidth; ++i) differs |= top[i] ^ top[i - i % kCell];
    if (differs == 0) continue;
    for (int x = 1; x <= kColumns; ++x) {
      if (!CellIsWhole(image, x, cy + 1)) return Cell{x, cy + 1};
    }
  }
  return std::nullopt;
}

// The smallest rectangle holding every pixel where two images of one size
// differ; empty when they are the same.
PIXEL_LOOP inline Rect Differences(const Image& a, const Image& b) {
  int left = a.Width(), top = a.Height(), right = -1, bottom = -1;
  for (int y = 0; y < a.Height(); ++y) {
    const Argb* rowA = a.Row(y);
    const Argb* rowB = b.Row(y);
    Argb differs = 0;
    for (int x = 0; x < a.Width(); ++x) differs |= rowA[x] ^ rowB[x];
    if (differs == 0) continue;
    for (int x = 0; x < a.Width(); ++x) {
      if (rowA[x] == rowB[x]) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  return right < 0 ? Rect{} : Rect{left, top, right - left + 1, bottom - top + 1};
}

inline std::string Describe(const Rect& r) {
  return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ") " + std::to_string(r.w) +
         " x " + std::to_string(r.h);
}

}  // namespace zorbicle::fuzz
