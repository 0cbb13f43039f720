// Palette reduction for the 4- and 8-bit pictures.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "tools/asset_generator/colour.h"

namespace zorbicle::asset_generator {

// Pixels as indices into a palette of at most 256 colours.
struct Indexed {
  std::vector<Rgb8> palette;
  std::vector<std::uint8_t> indices;
};

// Median cut over the distinct colours of `pixels`, splitting the box with
// the largest squared error first, down to `maxColours` palette entries. The
// `pinned` colours come first in the palette, unchanged, and pixels of
// exactly such a colour keep it. Every pixel then takes its nearest entry.
Indexed Quantize(const std::vector<Rgb8>& pixels, std::size_t maxColours,
                 const std::vector<Rgb8>& pinned);

}  // namespace zorbicle::asset_generator
