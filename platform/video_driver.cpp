#include "platform/video_driver.h"

#include <SDL.h>

#include <cstring>

namespace zorbicle::platform {

namespace {

bool IsSet(const char* name) {
  const char* value = SDL_getenv(name);
  return value != nullptr && *value != '\0';
}

}  // namespace

std::vector<VideoDriver> VideoDriversToTry() {
  if (IsSet("SDL_VIDEODRIVER")) {
    const char* chosen = SDL_getenv("SDL_VIDEODRIVER");
    // Named alone, the two the game knows are asked as it asks them itself.
    if (std::strcmp(chosen, "wayland") == 0) return {VideoDriver::kWayland};
    if (std::strcmp(chosen, "x11") == 0) return {VideoDriver::kX11};
    return {VideoDriver::kChosen};
  }
  std::vector<VideoDriver> drivers;
  if (IsSet("WAYLAND_DISPLAY")) drivers.push_back(VideoDriver::kWayland);
  if (IsSet("DISPLAY")) drivers.push_back(VideoDriver::kX11);
  return drivers;
}

const char* SdlName(VideoDriver driver) {
  switch (driver) {
    case VideoDriver::kWayland:
      return "wayland";
    case VideoDriver::kX11:
      return "x11";
    case VideoDriver::kChosen:
      return SDL_getenv("SDL_VIDEODRIVER");
  }
  return nullptr;
}

}  // namespace zorbicle::platform
