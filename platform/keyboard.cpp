#include "platform/keyboard.h"

#include <SDL_syswm.h>
#include <X11/keysym.h>

#include <bitset>

namespace zorbicle::platform {

namespace {

// Keys learnt from the window system at the last focus gain, each until its
// key-up arrives.
std::bitset<256> heldAcrossFocus;

int KeypadCode(SDL_Scancode scancode, bool numLock) {
  struct KeypadKey {
    SDL_Scancode scancode;
    int withNumLock;
    int withoutNumLock;
  };
  // Without NUM LOCK the keypad is the cursor block: End, Down, PgDn, Left,
  // Clear, Right, Home, Up, PgUp, Insert, Delete.
  static constexpr KeypadKey kKeypad[] = {
      {SDL_SCANCODE_KP_1, 97, 35},  {SDL_SCANCODE_KP_2, 98, 40},      {SDL_SCANCODE_KP_3, 99, 34},
      {SDL_SCANCODE_KP_4, 100, 37}, {SDL_SCANCODE_KP_5, 101, 12},     {SDL_SCANCODE_KP_6, 102, 39},
      {SDL_SCANCODE_KP_7, 103, 36}, {SDL_SCANCODE_KP_8, 104, 38},     {SDL_SCANCODE_KP_9, 105, 33},
      {SDL_SCANCODE_KP_0, 96, 45},  {SDL_SCANCODE_KP_PERIOD, 110, 46},
  };
  for (const KeypadKey& key : kKeypad) {
    if (key.scancode == scancode) return numLock ? key.withNumLock : key.withoutNumLock;
  }
  return -1;
}

}  // namespace

int KeyCodeOf(SDL_Scancode scancode, bool numLock) {
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) return 65 + (scancode - SDL_SCANCODE_A);
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) return 49 + (scancode - SDL_SCANCODE_1);
  if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12) return 112 + (scancode - SDL_SCANCODE_F1);
  if (const int code = KeypadCode(scancode, numLock); code >= 0) return code;
  switch (scancode) {
    case SDL_SCANCODE_0: return 48;
    case SDL_SCANCODE_BACKSPACE: return 8;
    case SDL_SCANCODE_TAB: return 9;
    case SDL_SCANCODE_RETURN: case SDL_SCANCODE_KP_ENTER: return 13;
    case SDL_SCANCODE_LSHIFT: case SDL_SCANCODE_RSHIFT: return 16;
    case SDL_SCANCODE_LCTRL: case SDL_SCANCODE_RCTRL: return 17;
    case SDL_SCANCODE_LALT: case SDL_SCANCODE_RALT: return 18;
    case SDL_SCANCODE_PAUSE: return 19;
    case SDL_SCANCODE_CAPSLOCK: return 20;
    case SDL_SCANCODE_ESCAPE: return 27;
    case SDL_SCANCODE_SPACE: return 32;
    case SDL_SCANCODE_PAGEUP: return 33;
    case SDL_SCANCODE_PAGEDOWN: return 34;
    case SDL_SCANCODE_END: return 35;
    case SDL_SCANCODE_HOME: return 36;
    case SDL_SCANCODE_LEFT: return 37;
    case SDL_SCANCODE_UP: return 38;
    case SDL_SCANCODE_RIGHT: return 39;
    case SDL_SCANCODE_DOWN: return 40;
    case SDL_SCANCODE_PRINTSCREEN: return 44;
    case SDL_SCANCODE_INSERT: return 45;
    case SDL_SCANCODE_DELETE: return 46;
    case SDL_SCANCODE_LGUI: return 91;
    case SDL_SCANCODE_RGUI: return 92;
    case SDL_SCANCODE_APPLICATION: return 93;
    case SDL_SCANCODE_KP_MULTIPLY: return 106;
    case SDL_SCANCODE_KP_PLUS: return 107;
    case SDL_SCANCODE_KP_MINUS: return 109;
    case SDL_SCANCODE_KP_DIVIDE: return 111;
    case SDL_SCANCODE_NUMLOCKCLEAR: return 144;
    case SDL_SCANCODE_SCROLLLOCK: return 145;
    case SDL_SCANCODE_SEMICOLON: return 186;
    case SDL_SCANCODE_EQUALS: return 187;
    case SDL_SCANCODE_COMMA: return 188;
    case SDL_SCANCODE_MINUS: return 189;
    case SDL_SCANCODE_PERIOD: return 190;
    case SDL_SCANCODE_SLASH: return 191;
    case SDL_SCANCODE_GRAVE: return 192;
    case SDL_SCANCODE_LEFTBRACKET: return 219;
    case SDL_SCANCODE_BACKSLASH: return 220;
    case SDL_SCANCODE_RIGHTBRACKET: return 221;
    case SDL_SCANCODE_APOSTROPHE: return 222;
    case SDL_SCANCODE_NONUSBACKSLASH: return 226;
    default: return 0;
  }
}

bool KeyIsDown(int keyCode) {
  if (keyCode <= 0 || keyCode > 255) return false;
  if (heldAcrossFocus.test(static_cast<std::size_t>(keyCode))) return true;
  int count = 0;
  const Uint8* held = SDL_GetKeyboardState(&count);
  const bool numLock = (SDL_GetModState() & KMOD_NUM) != 0;
  for (int scancode = 0; scancode < count; ++scancode) {
    if (held[scancode] && KeyCodeOf(static_cast<SDL_Scancode>(scancode), numLock) == keyCode) return true;
  }
  return false;
}

void RefreshHeldKeys(SDL_Window* window) {
  heldAcrossFocus.reset();
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  Display* display = info.info.x11.display;
  char keys[32] = {};
  XQueryKeymap(display, keys);
  const auto held = [&](KeySym symbol) {
    const KeyCode code = XKeysymToKeycode(display, symbol);
    return code != 0 && (keys[code / 8] & (1 << (code % 8))) != 0;
  };
  // The keys the game polls: letters, digits, function keys and SPACE.
  for (int i = 0; i < 26; ++i) heldAcrossFocus[static_cast<std::size_t>(65 + i)] = held(XK_a + i);
  for (int i = 0; i < 10; ++i) heldAcrossFocus[static_cast<std::size_t>(48 + i)] = held(XK_0 + i);
  for (int i = 0; i < 12; ++i) heldAcrossFocus[static_cast<std::size_t>(112 + i)] = held(XK_F1 + i);
  heldAcrossFocus[32] = held(XK_space);
}

void ForgetHeldKeys() { heldAcrossFocus.reset(); }

void ReleaseHeldKey(int keyCode) {
  if (keyCode > 0 && keyCode <= 255) heldAcrossFocus.reset(static_cast<std::size_t>(keyCode));
}

int ShiftBits(Uint16 sdlModifiers) {
  int bits = 0;
  if (sdlModifiers & KMOD_SHIFT) bits |= 1;
  if (sdlModifiers & KMOD_CTRL) bits |= 2;
  if (sdlModifiers & KMOD_ALT) bits |= 4;
  return bits;
}

}  // namespace zorbicle::platform
