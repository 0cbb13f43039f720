#include "platform/session.h"

#include <SDL.h>

#include <cstdio>

#include "platform/gamepads.h"
#include "platform/sound.h"
#include "platform/ttf_fonts.h"

namespace zorbicle::platform {

// The name the desktop shows for the game where it lists who plays sound or
// holds the screensaver off.
Session::Session() { SDL_SetHint(SDL_HINT_APP_NAME, "Zorbicle"); }

// The reverse of the order things start in: the fonts first (they load while
// the window opens), then the window, the pads, and the audio at the first sound.
Session::~Session() {
  CloseSound();
  if (pads_) StopGamepads();
  window_.reset();
  StopFonts();
  SDL_Quit();
}

Window* Session::OpenWindow(const WindowRequest& request, std::string& error) {
  window_ = Window::Open(request.title, request.width, request.height, request.scale, error);
  if (window_ != nullptr) SDL_EnableScreenSaver();
  return window_.get();
}

void Session::StartPads() {
  std::string warning;
  pads_ = StartGamepads(warning);
  if (!warning.empty()) std::fprintf(stderr, "zorbicle: %s\n", warning.c_str());
}

// SDL holds the screensaver off from the moment its video starts; the game
// wants that only while a round is being played.
void Session::KeepScreenAwake(bool awake) {
  if (awake == awake_) return;
  awake_ = awake;
  if (awake) {
    SDL_DisableScreenSaver();
  } else {
    SDL_EnableScreenSaver();
  }
}

}  // namespace zorbicle::platform
