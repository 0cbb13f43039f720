// Pictures embedded in the executable, decoded from their BMP bytes.
#pragma once

#include <cstddef>

#include "platform/image.h"

namespace zorbicle::platform {

// An empty image if the bytes are not a picture SDL can read.
Image DecodeBmp(const unsigned char* data, std::size_t size);

}  // namespace zorbicle::platform
