#include "platform/gamepads.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace zorbicle::platform {

namespace {

// Past this the stick is pushed; back under the lower bound it is centred
// again, so a stick resting near the edge does not flicker.
constexpr int kPushed = 16000;
constexpr int kCentred = 8000;

struct Pad {
  SDL_GameController* controller;
  SDL_JoystickID id;
  int player;         // 0 while waiting for a free player
  int stickDirection; // the direction the stick is pushed in, 0 when centred
};

std::vector<Pad> pads;  // in the order they were connected

Pad* FindPad(SDL_JoystickID id) {
  for (Pad& pad : pads) {
    if (pad.id == id) return &pad;
  }
  return nullptr;
}

// The lowest player no pad steers, to the longest-waiting pad.
void AssignFreePlayers() {
  for (Pad& pad : pads) {
    if (pad.player != 0) continue;
    for (int player = 1; player <= kMaxPads; ++player) {
      const bool taken = std::any_of(pads.begin(), pads.end(), [player](const Pad& p) { return p.player == player; });
      if (!taken) {
        pad.player = player;
        break;
      }
    }
  }
}

int DirectionOfButton(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return 1;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return 2;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return 3;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return 4;
    default: return 0;
  }
}

// The stick's direction by its stronger axis, with hysteresis around the centre.
int StickDirection(const Pad& pad) {
  const int x = SDL_GameControllerGetAxis(pad.controller, SDL_CONTROLLER_AXIS_LEFTX);
  const int y = SDL_GameControllerGetAxis(pad.controller, SDL_CONTROLLER_AXIS_LEFTY);
  const int strongest = std::max(std::abs(x), std::abs(y));
  if (strongest < (pad.stickDirection == 0 ? kPushed : kCentred)) return 0;
  if (std::abs(x) >= std::abs(y)) return x > 0 ? 2 : 4;
  return y > 0 ? 3 : 1;
}

std::optional<PadTurn> TurnOf(const Pad* pad, int direction) {
  if (pad == nullptr || pad->player == 0 || direction == 0) return std::nullopt;
  return PadTurn{pad->player, direction};
}

}  // namespace

bool StartGamepads() { return SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0; }

std::optional<PadTurn> HandlePadEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED: {
      SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which);
      if (controller == nullptr) break;
      const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
      if (FindPad(id) != nullptr) {
        SDL_GameControllerClose(controller);  // already known: the open took a second reference
        break;
      }
      pads.push_back({controller, id, 0, 0});
      AssignFreePlayers();
      break;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
      const auto gone = std::find_if(pads.begin(), pads.end(),
                                     [&](const Pad& pad) { return pad.id == event.cdevice.which; });
      if (gone == pads.end()) break;
      SDL_GameControllerClose(gone->controller);
      pads.erase(gone);
      AssignFreePlayers();
      break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
      return TurnOf(FindPad(event.cbutton.which), DirectionOfButton(event.cbutton.button));
    case SDL_CONTROLLERAXISMOTION: {
      if (event.caxis.axis != SDL_CONTROLLER_AXIS_LEFTX && event.caxis.axis != SDL_CONTROLLER_AXIS_LEFTY) break;
      Pad* pad = FindPad(event.caxis.which);
      if (pad == nullptr) break;
      const int direction = StickDirection(*pad);
      if (direction == pad->stickDirection) break;  // one request per push
      pad->stickDirection = direction;
      return TurnOf(pad, direction);
    }
    default:
      break;
  }
  return std::nullopt;
}

bool PadButtonHeld(PadButton button) {
  const auto sdlButton = button == PadButton::Start ? SDL_CONTROLLER_BUTTON_START : SDL_CONTROLLER_BUTTON_BACK;
  return std::any_of(pads.begin(), pads.end(), [sdlButton](const Pad& pad) {
    return pad.player != 0 && SDL_GameControllerGetButton(pad.controller, sdlButton) != 0;
  });
}

int PlayerOfPad(SDL_JoystickID pad) {
  const Pad* found = FindPad(pad);
  return found == nullptr ? 0 : found->player;
}

void StopGamepads() {
  for (Pad& pad : pads) SDL_GameControllerClose(pad.controller);
  pads.clear();
}

}  // namespace zorbicle::platform
