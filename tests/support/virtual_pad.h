// A pad that exists only in SDL: every button and axis of a game controller,
// so that SDL maps it as one by its masks. Shared by the gamepad tests and the
// driver that steers the real window with a pad.
#pragma once

#include <SDL.h>

namespace zorbicle::test_support {

// The new pad's device index, or -1 with SDL_GetError() saying why.
inline int AttachVirtualPad(const char* name) {
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
  desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
  desc.name = name;
  return SDL_JoystickAttachVirtualEx(&desc);
}

}  // namespace zorbicle::test_support
