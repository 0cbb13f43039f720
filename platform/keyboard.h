// The keyboard in the game's terms: virtual-key codes (decimal, as the rules
// name them) from SDL's scancodes, and the polled state of a key.
//
// Callers: the event loop translates every key-down with KeyCodeOf(); the
// game polls command keys with KeyIsDown() once per tick.
#pragma once

#include <SDL.h>

namespace zorbicle::platform {

// The virtual-key code of a physical key. The keypad depends on NUM LOCK:
// on, its digits are 96..105; off, 8/6/2/4 act as the arrows (38/39/40/37)
// and 5 as 12, a key nothing steers with. 0 for a key with no code.
int KeyCodeOf(SDL_Scancode scancode, bool numLock);

// True while a key giving this code is held, as of the input processed so far.
bool KeyIsDown(int keyCode);

// SDL forgets held keys when the window loses the focus and, on getting it
// back, learns of them again only when they are pressed anew. The game sees
// keys held across a focus change (a message box, another window) as held,
// as the players expect: the event loop calls these on focus changes and
// key-ups.
void RefreshHeldKeys(SDL_Window* window);
void ForgetHeldKeys();
void ReleaseHeldKey(int keyCode);

// The modifier bits of a key or mouse event: 1 Shift, 2 Ctrl, 4 Alt.
int ShiftBits(Uint16 sdlModifiers);

}  // namespace zorbicle::platform
