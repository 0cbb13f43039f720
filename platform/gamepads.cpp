#include "platform/gamepads.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <string_view>
#include <vector>

namespace zorbicle::platform {

namespace {

struct Pad {
  SDL_GameController* controller;
  SDL_JoystickID id;
};

std::vector<Pad> pads;  // in the order they were connected
bool started = false;   // the joysticks and the controllers, by StartGamepads()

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

SDL_GameController* ControllerOf(int id) {
  const auto found =
      std::find_if(pads.begin(), pads.end(), [id](const Pad& pad) { return pad.id == id; });
  return found == pads.end() ? nullptr : found->controller;
}

// SDL reads the user's mapping file on its own when its joysticks start, but
// says nothing when it cannot. Read here line by line, so that a file
// missing or a line SDL cannot take is told; a mapping SDL already read is
// only taken again. Lines for other systems are passed over, as SDL does.
std::string ReadUserMappings() {
  const char* file = SDL_GetHint(SDL_HINT_GAMECONTROLLERCONFIG_FILE);
  if (file == nullptr || *file == '\0') return {};
  std::ifstream in(file);
  if (!in)
    return std::string("cannot read the pad mappings in ") + file + ": " + std::strerror(errno);
  const std::string platform = std::string("platform:") + SDL_GetPlatform() + ",";
  std::string line;
  std::string fault;
  for (int number = 1; std::getline(in, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line[start] == '#') continue;
    if (line.find("platform:") != std::string::npos &&
        (line + ",").find(platform) == std::string::npos)
      continue;
    if (SDL_GameControllerAddMapping(line.c_str()) < 0 && fault.empty()) {
      // SDL's own complaint quotes the line, which may hold anything.
      fault = std::string(file) + ": line " + std::to_string(number) +
              " is no pad mapping; the other lines are used";
    }
  }
  return fault;
}

}  // namespace

bool StartGamepads(std::string& warning) {
  // The user's mappings go in before the controllers start: a joystick they
  // make a pad then arrives as one, plugged in before or after.
  if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) return false;
  warning = ReadUserMappings();
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    return false;
  }
  started = true;
  return true;
}

void ShowPlayerOnPad(int pad, int player, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  SDL_GameController* controller = ControllerOf(pad);
  if (controller == nullptr) return;
  SDL_GameControllerSetPlayerIndex(controller, player - 1);  // -1: no player
  if (SDL_GameControllerHasLED(controller) == SDL_TRUE)
    SDL_GameControllerSetLED(controller, red, green, blue);
}

void RumblePad(int pad) {
  // Long enough to feel, short enough to be over before the next round.
  constexpr Uint16 kLow = 0xC000, kHigh = 0x8000;
  constexpr Uint32 kMilliseconds = 300;
  if (SDL_GameController* controller = ControllerOf(pad))
    SDL_GameControllerRumble(controller, kLow, kHigh, kMilliseconds);
}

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
  if (started) {
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    started = false;
  }
}

}  // namespace zorbicle::platform
