#include "platform/pictures.h"

#include <SDL.h>

#include <algorithm>

namespace zorbicle::platform {

Image DecodeBmp(const unsigned char* data, std::size_t size) {
  SDL_RWops* bytes = SDL_RWFromConstMem(data, static_cast<int>(size));
  if (bytes == nullptr) return {};
  SDL_Surface* loaded = SDL_LoadBMP_RW(bytes, 1);
  if (loaded == nullptr) return {};
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  if (argb == nullptr) return {};
  Image image(argb->w, argb->h);
  for (int y = 0; y < argb->h; ++y) {
    const auto* row =
        reinterpret_cast<const Argb*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
    Argb* to = image.Row(y);
    std::transform(row, row + argb->w, to, [](Argb c) { return c | 0xFF000000u; });
  }
  SDL_FreeSurface(argb);
  return image;
}

void ReleaseThreadState() { SDL_TLSCleanup(); }

}  // namespace zorbicle::platform
