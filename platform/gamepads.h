// Gamepads, for players who run out of keyboard: the Nth pad connected
// steers player N, first come, first served; a pad that leaves frees its
// player for the next one. A D-pad press or a push of the left stick asks for
// one turn, exactly as that player's steering key would; Start and Back are
// held buttons that the tick polls like keys.
//
// Callers: the app starts them once; the event loop hands every controller
// event to HandlePadEvent(); the main window polls PadButtonHeld().
#pragma once

#include <SDL.h>

#include <optional>

namespace zorbicle::platform {

inline constexpr int kMaxPads = 4;

struct PadTurn {
  int player;     // 1..4
  int direction;  // 1 up, 2 right, 3 down, 4 left
};

// Opens the game-controller subsystem; pads already plugged in arrive as
// device-added events. False when there is no such subsystem.
bool StartGamepads();

// A turn asked for by this event, if any. Also follows pads coming and going.
std::optional<PadTurn> HandlePadEvent(const SDL_Event& event);

enum class PadButton { Start, Back };
// True while any pad that steers a player holds the button.
bool PadButtonHeld(PadButton button);

// The player a pad steers, 0 when it waits for a free player.
int PlayerOfPad(SDL_JoystickID pad);

// Closes every pad. Called once at exit, and between tests.
void StopGamepads();

}  // namespace zorbicle::platform
