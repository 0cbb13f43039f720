#include "platform/gamepads.h"

#include <algorithm>
#include <vector>

namespace zorbicle::platform {

namespace {

struct Pad {
  SDL_GameController* controller;
  SDL_JoystickID id;
};

std::vector<Pad> pads;  // in the order they were connected

bool Known(SDL_JoystickID id) {
  return std::any_of(pads.begin(), pads.end(), [id](const Pad& pad) { return pad.id == id; });
}

PadButton ButtonOf(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return PadButton::kDpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return PadButton::kDpadRight;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return PadButton::kDpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return PadButton::kDpadLeft;
    case SDL_CONTROLLER_BUTTON_START:
      return PadButton::kStart;
    case SDL_CONTROLLER_BUTTON_BACK:
      return PadButton::kBack;
    default:
      return PadButton::kOther;
  }
}

}  // namespace

bool StartGamepads() { return SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0; }

std::optional<PadEvent> PadEventOf(const SDL_Event& event) {
  PadEvent pad;
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED: {
      SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which);
      if (controller == nullptr) return std::nullopt;
      const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
      if (Known(id)) {
        SDL_GameControllerClose(controller);  // already known: the open took a second reference
        return std::nullopt;
      }
      pads.push_back({controller, id});
      pad.kind = PadEvent::Kind::kAdded;
      pad.pad = id;
      return pad;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
      const auto gone = std::find_if(pads.begin(), pads.end(),
                                     [&](const Pad& p) { return p.id == event.cdevice.which; });
      if (gone == pads.end()) return std::nullopt;
      SDL_GameControllerClose(gone->controller);
      pads.erase(gone);
      pad.kind = PadEvent::Kind::kRemoved;
      pad.pad = event.cdevice.which;
      return pad;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (!Known(event.cbutton.which)) return std::nullopt;
      pad.kind = event.type == SDL_CONTROLLERBUTTONDOWN ? PadEvent::Kind::kButtonDown
                                                        : PadEvent::Kind::kButtonUp;
      pad.pad = event.cbutton.which;
      pad.button = ButtonOf(event.cbutton.button);
      return pad;
    case SDL_CONTROLLERAXISMOTION: {
      if (event.caxis.axis != SDL_CONTROLLER_AXIS_LEFTX &&
          event.caxis.axis != SDL_CONTROLLER_AXIS_LEFTY) {
        return std::nullopt;
      }
      const auto found = std::find_if(pads.begin(), pads.end(),
                                      [&](const Pad& p) { return p.id == event.caxis.which; });
      if (found == pads.end()) return std::nullopt;
      // The stick as it is now, both axes: the events of one move come one
      // axis at a time.
      pad.kind = PadEvent::Kind::kStick;
      pad.pad = event.caxis.which;
      pad.stickX = SDL_GameControllerGetAxis(found->controller, SDL_CONTROLLER_AXIS_LEFTX);
      pad.stickY = SDL_GameControllerGetAxis(found->controller, SDL_CONTROLLER_AXIS_LEFTY);
      return pad;
    }
    default:
      return std::nullopt;
  }
}

void AddHeldButtons(InputState& now) {
  for (const Pad& pad : pads) {
    const bool start =
        SDL_GameControllerGetButton(pad.controller, SDL_CONTROLLER_BUTTON_START) != 0;
    const bool back = SDL_GameControllerGetButton(pad.controller, SDL_CONTROLLER_BUTTON_BACK) != 0;
    if (start || back) now.pads.push_back({pad.id, start, back});
  }
}

void StopGamepads() {
  for (Pad& pad : pads) SDL_GameControllerClose(pad.controller);
  pads.clear();
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

}  // namespace zorbicle::platform
