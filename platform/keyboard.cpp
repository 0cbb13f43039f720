#include "platform/keyboard.h"

#include <SDL_syswm.h>

#include <array>
#include <cctype>

namespace zorbicle::platform {

namespace {

using K = KeyPosition;

// The X server's key numbers are the Linux input codes plus 8, the same on
// every layout. The keys the game may see held, by Linux input code.
struct LinuxKey {
  int code;
  K key;
};

constexpr K At(K first, int offset) { return static_cast<K>(static_cast<int>(first) + offset); }

constexpr auto kLinuxKeys = std::to_array<LinuxKey>({
    {1, K::kEscape},
    {2, K::k1},
    {3, At(K::k1, 1)},
    {4, At(K::k1, 2)},
    {5, At(K::k1, 3)},
    {6, At(K::k1, 4)},
    {7, At(K::k1, 5)},
    {8, At(K::k1, 6)},
    {9, At(K::k1, 7)},
    {10, At(K::k1, 8)},
    {11, K::k0},
    {12, K::kMinus},
    {13, K::kEquals},
    {14, K::kBackspace},
    {15, K::kTab},
    {16, Letter('Q')},
    {17, Letter('W')},
    {18, Letter('E')},
    {19, Letter('R')},
    {20, Letter('T')},
    {21, Letter('Y')},
    {22, Letter('U')},
    {23, Letter('I')},
    {24, Letter('O')},
    {25, Letter('P')},
    {26, K::kLeftBracket},
    {27, K::kRightBracket},
    {28, K::kReturn},
    {29, K::kLeftCtrl},
    {30, Letter('A')},
    {31, Letter('S')},
    {32, Letter('D')},
    {33, Letter('F')},
    {34, Letter('G')},
    {35, Letter('H')},
    {36, Letter('J')},
    {37, Letter('K')},
    {38, Letter('L')},
    {39, K::kSemicolon},
    {40, K::kApostrophe},
    {41, K::kGrave},
    {42, K::kLeftShift},
    {43, K::kBackslash},
    {44, Letter('Z')},
    {45, Letter('X')},
    {46, Letter('C')},
    {47, Letter('V')},
    {48, Letter('B')},
    {49, Letter('N')},
    {50, Letter('M')},
    {51, K::kComma},
    {52, K::kPeriod},
    {53, K::kSlash},
    {54, K::kRightShift},
    {55, K::kKeypadMultiply},
    {56, K::kLeftAlt},
    {57, K::kSpace},
    {58, K::kCapsLock},
    {59, K::kF1},
    {60, At(K::kF1, 1)},
    {61, At(K::kF1, 2)},
    {62, At(K::kF1, 3)},
    {63, At(K::kF1, 4)},
    {64, At(K::kF1, 5)},
    {65, At(K::kF1, 6)},
    {66, At(K::kF1, 7)},
    {67, At(K::kF1, 8)},
    {68, At(K::kF1, 9)},
    {69, K::kNumLock},
    {70, K::kScrollLock},
    {71, At(K::kKeypad1, 6)},
    {72, K::kKeypad8},
    {73, At(K::kKeypad1, 8)},
    {74, K::kKeypadMinus},
    {75, K::kKeypad4},
    {76, K::kKeypad5},
    {77, K::kKeypad6},
    {78, K::kKeypadPlus},
    {79, K::kKeypad1},
    {80, K::kKeypad2},
    {81, At(K::kKeypad1, 2)},
    {82, K::kKeypad0},
    {83, K::kKeypadPeriod},
    {86, K::kNonUsBackslash},
    {87, K::kF11},
    {88, K::kF12},
    {96, K::kKeypadEnter},
    {97, K::kRightCtrl},
    {98, K::kKeypadDivide},
    {99, K::kPrintScreen},
    {100, K::kRightAlt},
    {102, K::kHome},
    {103, K::kUp},
    {104, K::kPageUp},
    {105, K::kLeft},
    {106, K::kRight},
    {107, K::kEnd},
    {108, K::kDown},
    {109, K::kPageDown},
    {110, K::kInsert},
    {111, K::kDelete},
    {119, K::kPause},
    {125, K::kLeftGui},
    {126, K::kRightGui},
    {127, K::kApplication},
});

constexpr int kX11KeycodeOffset = 8;

// The keys physically held now, as the X server knows them; none on any
// other window system.
std::bitset<kKeyPositions> HeldOnX11(SDL_Window* window) {
  std::bitset<kKeyPositions> held;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
    return held;
  }
  char keys[32] = {};
  XQueryKeymap(info.info.x11.display, keys);
  for (const LinuxKey& key : kLinuxKeys) {
    const int x11 = key.code + kX11KeycodeOffset;
    if ((keys[x11 / 8] & (1 << (x11 % 8))) != 0) held.set(static_cast<std::size_t>(key.key));
  }
  return held;
}

// The keys physically held now, as the window system knows them: the X
// server asked, or what the Wayland compositor has told the game.
std::bitset<kKeyPositions> HeldNow(const Window& window) {
  const std::bitset<256>* codes = window.KeysHeldOnWayland();
  if (codes == nullptr) return HeldOnX11(window.Handle());
  std::bitset<kKeyPositions> held;
  for (const LinuxKey& key : kLinuxKeys) {
    if (codes->test(static_cast<std::size_t>(key.code))) {
      held.set(static_cast<std::size_t>(key.key));
    }
  }
  return held;
}

}  // namespace

KeyPosition PositionOf(SDL_Scancode scancode) {
  const int code = static_cast<int>(scancode);
  return code > 0 && code < kKeyPositions ? static_cast<KeyPosition>(code) : K::kNone;
}

int ShiftBits(Uint16 sdlModifiers) {
  int bits = 0;
  if (sdlModifiers & KMOD_SHIFT) bits |= kShiftBit;
  if (sdlModifiers & KMOD_CTRL) bits |= kCtrlBit;
  if (sdlModifiers & KMOD_ALT) bits |= kAltBit;
  return bits;
}

std::string KeyName(KeyPosition key) {
  const SDL_Keycode code = SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(key));
  if (code == SDLK_UNKNOWN) return {};
  std::string name = SDL_GetKeyName(code);
  if (name.size() == 1)
    name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  return name;
}

InputState Keyboard::Now() {
  SDL_PumpEvents();  // SDL's key state catches up with what has arrived
  InputState now;
  now.foreground = window_.HasFocus();
  now.numLock = (SDL_GetModState() & KMOD_NUM) != 0;
  if (!now.foreground) {
    hadFocus_ = false;
    heldAtFocus_.reset();
    return now;
  }
  if (!hadFocus_) {
    hadFocus_ = true;
    heldAtFocus_ = HeldNow(window_);
  } else if (heldAtFocus_.any()) {
    heldAtFocus_ &= HeldNow(window_);  // let go since: up from now on
  }
  int count = 0;
  const Uint8* held = SDL_GetKeyboardState(&count);
  for (int scancode = 1; scancode < count && scancode < kKeyPositions; ++scancode) {
    if (held[scancode] != 0) now.held.set(static_cast<std::size_t>(scancode));
  }
  now.held |= heldAtFocus_;
  return now;
}

}  // namespace zorbicle::platform
