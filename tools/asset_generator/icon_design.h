// The icon's design, shared by its pixel drawings (icon.cpp) and its
// scalable drawing (icon_svg.cpp), so the two cannot drift apart: a dark
// arena tile of 8 x 8 cells with rounded corners, a faint cell grid and a
// lighter rim, where a green and a pink trail turn towards each other, their
// heads glowing.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

#include "tools/asset_generator/colour.h"

namespace zorbicle::asset_generator {

inline constexpr int kIconCells = 8;

struct IconCell {
  int x;
  int y;
};

struct IconTrail {
  std::vector<IconCell> cells;  // tail first, head last
  Colour colour;                // the player's colour at full brightness
};

// Player 1's trail climbs from the bottom and turns right, player 2's comes
// down from the top and turns left.
std::array<IconTrail, 2> IconTrails();

// The colour of each cell a trail covers, row by row from the top; empty
// where the tile shows. Along a trail, the tail is at 62 % brightness and the
// head at full, as in the arena.
using IconCellColours = std::array<std::optional<Colour>, kIconCells * kIconCells>;
IconCellColours IconTrailColours();

// The tile's shade at `t` along its diagonal, 0 in the top left corner to 1 in
// the bottom right.
Colour IconTileShade(double t);

// The grid lines: the tile's shade plus this, on the top and left edge of
// every cell.
inline constexpr Colour kIconGridTint{8, 12, 22};

// Around each head, its colour added at this strength at the middle of the
// head, fading to nothing (as the square of the distance's complement) this
// many cells away.
inline constexpr double kIconGlowStrength = 0.30;
inline constexpr double kIconGlowRadius = 1.8;

// Each head's bright core: the middle of the head, this far in from its
// sides (in cells), blended this much towards white.
inline constexpr double kIconCoreInset = 0.25;
inline constexpr double kIconCoreWhiteness = 0.65;
inline constexpr Colour kIconCoreWhite{255, 255, 255};

// The rim along the tile's outline: blended this much towards this colour.
inline constexpr Colour kIconRimColour{90, 110, 170};
inline constexpr double kIconRimMix = 0.55;

// Proportions of the icon's width: the corners' radius, and the icon's width
// over the rim's and over a grid line's (each at least one pixel wide in a
// small icon).
inline constexpr double kIconCornerRadius = 0.17;
inline constexpr double kIconWidthPerRim = 48.0;
inline constexpr double kIconWidthPerGridLine = 96.0;

}  // namespace zorbicle::asset_generator
