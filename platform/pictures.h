// Pictures embedded in the executable, decoded from their BMP bytes.
#pragma once

#include <cstddef>

#include "platform/image.h"

namespace zorbicle::platform {

// An empty image if the bytes are not a picture SDL can read. Safe to call
// from a thread of the game's own.
Image DecodeBmp(const unsigned char* data, std::size_t size);

// SDL keeps a little state for each thread that calls it and frees it only
// for threads it started itself: a thread of ours calls this before it ends.
void ReleaseThreadState();

}  // namespace zorbicle::platform
