// The pictures the game ships, each drawn in a file of its own. Every one is
// procedural with fixed seeds, so each run draws the same pixels.
#pragma once

#include <string>
#include <vector>

#include "tools/asset_generator/canvas.h"
#include "tools/asset_generator/colour.h"
#include "tools/asset_generator/palette.h"

namespace zorbicle::asset_generator {

// A picture reduced to a palette.
struct IndexedPicture {
  int width = 0;
  int height = 0;
  Indexed pixels;
};

// 500 x 300: the arena's dark background with its faint cell grid
// (arena_background.cpp).
Image DrawArenaBackground();

// 182 x 360, 256 shades of marbled blue stone behind the side panel's text
// (side_panel.cpp).
IndexedPicture DrawSidePanel();

// 256 x 47: the game's name in trail cells over the players' trails, on
// white (logo.cpp).
IndexedPicture DrawLogo();

// The icon at `size` pixels square (a multiple of 8): two trails turning
// towards each other on a dark tile; rounded and transparent outside the
// corners where `roundedCorners` (icon.cpp).
Image DrawIcon(int size, bool roundedCorners);

// The icon as an SVG document, scalable: the same cells and colours as
// DrawIcon's large sizes, in a viewBox of 8 x 8 cells (icon_svg.cpp).
std::string DrawIconSvg();

// The colours a 16-colour icon of `size` must keep exactly: the two heads
// and their bright cores.
std::vector<Rgb8> IconKeyColours(int size);

}  // namespace zorbicle::asset_generator
