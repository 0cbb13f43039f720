// PNG files for the desktop's icons: 8-bit RGBA, each row filtered the way
// that should deflate best and the whole compressed by zlib at its best
// level, so a 256 px icon ships in kilobytes rather than its raw quarter
// megabyte.
#pragma once

#include "tools/asset_generator/bytes.h"
#include "tools/asset_generator/canvas.h"

namespace zorbicle::asset_generator {

Bytes EncodePng(const Image& image);

}  // namespace zorbicle::asset_generator
