// A pad that exists only in SDL: every button and axis of a game controller,
// so that SDL maps it as one by its masks. Shared by the gamepad tests and the
// driver that steers the real window with a pad.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace zorbicle::test_support {

// What the game asked of a virtual pad's lights and rumble, as SDL handed it
// on.
struct PadOutputs {
  struct Light {
    std::uint8_t red, green, blue;
    bool operator==(const Light&) const = default;
  };
  std::vector<int> playerIndices;  // SDL's player index (player - 1; -1: none), each set
  std::vector<Light> lights;
  std::vector<std::pair<int, int>> rumbles;  // (low, high) strengths, 0 0 ends one
};

// The new pad's device index, or -1 with SDL_GetError() saying why. With
// outputs, the pad has player lights, a colour light and rumble, and records
// every use of them there.
inline int AttachVirtualPad(const char* name, PadOutputs* outputs = nullptr) {
  SDL_VirtualJoystickDesc desc{};
  if (outputs != nullptr) {
    desc.userdata = outputs;
    desc.SetPlayerIndex = [](void* data, int index) {
      static_cast<PadOutputs*>(data)->playerIndices.push_back(index);
    };
    desc.SetLED = [](void* data, Uint8 red, Uint8 green, Uint8 blue) {
      static_cast<PadOutputs*>(data)->lights.push_back({red, green, blue});
      return 0;
    };
    desc.Rumble = [](void* data, Uint16 low, Uint16 high) {
      static_cast<PadOutputs*>(data)->rumbles.emplace_back(low, high);
      return 0;
    };
  }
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
