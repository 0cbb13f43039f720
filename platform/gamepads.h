// Gamepads as devices: each known by SDL's number for it, its buttons and
// left stick reported as they move, Start and Back read as they are held now;
// its lights and its rumble, where it has them, set as the game asks. Which
// player a pad steers is not decided here.
//
// Callers: the session starts and stops them; the event loop hands every
// controller event to PadEventOf() and asks AddHeldButtons() at every tick;
// the game's desktop lights and shakes pads as the main window asks.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string>

#include "platform/input_events.h"

namespace zorbicle::platform {

// Opens the game-controller subsystem; pads already plugged in arrive as
// device-added events. False when there is no such subsystem. The user's
// mappings, in the file SDL_GAMECONTROLLERCONFIG_FILE names, are read here
// too; when that file cannot be read, or a line of it is no mapping, warning
// says so in one line and the pads work as they would without it.
bool StartGamepads(std::string& warning);

// What this SDL event tells of a pad, if anything. A pad that arrives is
// opened here and one that leaves is closed.
std::optional<PadEvent> PadEventOf(const SDL_Event& event);

// Adds Start and Back as every open pad holds them now.
void AddHeldButtons(InputState& now);

// The pad's player-number lights show player (1..4; 0: none) and its colour
// light the colour given, where the pad has them. Unknown pads are left alone.
void ShowPlayerOnPad(int pad, int player, std::uint8_t red, std::uint8_t green, std::uint8_t blue);

// A short shake of the pad, where it has rumble.
void RumblePad(int pad);

// Closes every pad and the subsystem. Called once at exit, and between tests.
void StopGamepads();

}  // namespace zorbicle::platform
