// Gamepads as devices: each known by SDL's number for it, its buttons and
// left stick reported as they move, Start and Back read as they are held now.
// Which player a pad steers is not decided here.
//
// Callers: the session starts and stops them; the event loop hands every
// controller event to PadEventOf() and asks AddHeldButtons() at every tick.
#pragma once

#include <SDL.h>

#include <optional>

#include "platform/input_events.h"

namespace zorbicle::platform {

// Opens the game-controller subsystem; pads already plugged in arrive as
// device-added events. False when there is no such subsystem.
bool StartGamepads();

// What this SDL event tells of a pad, if anything. A pad that arrives is
// opened here and one that leaves is closed.
std::optional<PadEvent> PadEventOf(const SDL_Event& event);

// Adds Start and Back as every open pad holds them now.
void AddHeldButtons(InputState& now);

// Closes every pad and the subsystem. Called once at exit, and between tests.
void StopGamepads();

}  // namespace zorbicle::platform
