// Which window system the game opens its window on. On a Wayland session
// (WAYLAND_DISPLAY set) it is Wayland's own, and X11 (XWayland) when that
// cannot start; elsewhere X11. SDL_VIDEODRIVER, when set, alone decides.
//
// Callers: the window, to start SDL's video; the desktop scale, to ask the
// same window system before SDL starts.
#pragma once

#include <vector>

namespace zorbicle::platform {

enum class VideoDriver {
  kWayland,
  kX11,
  kChosen,  // whatever SDL_VIDEODRIVER names (a list of SDL's driver names)
};

// In the order to try them; empty when there is no desktop session at all.
std::vector<VideoDriver> VideoDriversToTry();

// The name SDL knows the driver by.
const char* SdlName(VideoDriver driver);

}  // namespace zorbicle::platform
