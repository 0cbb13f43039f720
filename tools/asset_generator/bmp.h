// Uncompressed Windows BMP files, as the game embeds them: a
// BITMAPINFOHEADER, rows stored bottom-up and padded to 4 bytes.
#pragma once

#include "tools/asset_generator/bytes.h"
#include "tools/asset_generator/canvas.h"
#include "tools/asset_generator/palette.h"

namespace zorbicle::asset_generator {

// 24 bits a pixel; the alpha is dropped.
Bytes EncodeBmp(const Image& image);

// 4 or 8 bits a pixel through the palette, which is padded with black to
// 16 or 256 entries.
Bytes EncodeBmp(int width, int height, int bitsPerPixel, const Indexed& indexed);

}  // namespace zorbicle::asset_generator
