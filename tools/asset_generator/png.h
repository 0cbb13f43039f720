// PNG files for the desktop's icons: 8-bit RGBA, the image data stored in
// uncompressed deflate blocks (the icons are small, and no compression
// library is needed).
#pragma once

#include "tools/asset_generator/bytes.h"
#include "tools/asset_generator/canvas.h"

namespace zorbicle::asset_generator {

Bytes EncodePng(const Image& image);

}  // namespace zorbicle::asset_generator
