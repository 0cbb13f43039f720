// What happened at the keyboard, the mouse, the pads and the window since the
// last tick, and how the keyboard stands now, as plain values. No SDL here:
// the platform fills these in, the game reads them, and tests and the fuzzer
// make them up.
//
// Callers: the event loop builds one TickInput per tick and hands it to the
// game; the game's input map turns it into the game's key codes and players.
#pragma once

#include <bitset>
#include <cstdint>
#include <variant>
#include <vector>

namespace zorbicle {

// A key by its place on the keyboard, whatever the layout prints on it: the
// USB HID usage of the key (what SDL calls a scancode). W is the key right of
// Q on a US keyboard, also where an AZERTY keyboard prints Z there.
enum class KeyPosition : std::uint16_t {
  kNone = 0,
  kA = 4,  // A..Z follow in alphabetical order: kA + 25 is Z
  kD = 7,
  kI = 12,
  kJ = 13,
  kK = 14,
  kL = 15,
  kP = 19,
  kQ = 20,
  kS = 22,
  kW = 26,
  kX = 27,
  kZ = 29,
  k1 = 30,  // 1..9 follow, then 0
  k0 = 39,
  kReturn = 40,
  kEscape = 41,
  kBackspace = 42,
  kTab = 43,
  kSpace = 44,
  kMinus = 45,
  kEquals = 46,
  kLeftBracket = 47,
  kRightBracket = 48,
  kBackslash = 49,
  kSemicolon = 51,
  kApostrophe = 52,
  kGrave = 53,
  kComma = 54,
  kPeriod = 55,
  kSlash = 56,
  kCapsLock = 57,
  kF1 = 58,  // F1..F12 follow
  kF2 = 59,
  kF3 = 60,
  kF4 = 61,
  kF5 = 62,
  kF6 = 63,
  kF7 = 64,
  kF8 = 65,
  kF11 = 68,
  kF12 = 69,
  kPrintScreen = 70,
  kScrollLock = 71,
  kPause = 72,
  kInsert = 73,
  kHome = 74,
  kPageUp = 75,
  kDelete = 76,
  kEnd = 77,
  kPageDown = 78,
  kRight = 79,
  kLeft = 80,
  kDown = 81,
  kUp = 82,
  kNumLock = 83,
  kKeypadDivide = 84,
  kKeypadMultiply = 85,
  kKeypadMinus = 86,
  kKeypadPlus = 87,
  kKeypadEnter = 88,
  kKeypad1 = 89,  // keypad 1..9 follow, then keypad 0
  kKeypad2 = 90,
  kKeypad4 = 92,
  kKeypad5 = 93,
  kKeypad6 = 94,
  kKeypad8 = 96,
  kKeypad0 = 98,
  kKeypadPeriod = 99,
  kNonUsBackslash = 100,
  kApplication = 101,
  kLeftCtrl = 224,
  kLeftShift = 225,
  kLeftAlt = 226,
  kLeftGui = 227,
  kRightCtrl = 228,
  kRightShift = 229,
  kRightAlt = 230,
  kRightGui = 231,
};

inline constexpr int kKeyPositions = 512;  // every KeyPosition is below this

constexpr KeyPosition Letter(char upper) {
  return static_cast<KeyPosition>(static_cast<int>(KeyPosition::kA) + (upper - 'A'));
}

// Modifier bits, as the game's handlers take them.
inline constexpr int kShiftBit = 1;
inline constexpr int kCtrlBit = 2;
inline constexpr int kAltBit = 4;

struct KeyEvent {
  KeyPosition key = KeyPosition::kNone;
  bool down = true;     // false: released
  bool repeat = false;  // an auto-repeat of a key still held
  int shift = 0;        // modifier bits held with it
  bool numLock = false;
  friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
};

struct MouseDownEvent {
  int button = 0;  // 1 left, 2 right, 4 middle
  int shift = 0;
  int x = 0, y = 0;  // in device pixels of the window's drawable
  friend bool operator==(const MouseDownEvent&, const MouseDownEvent&) = default;
};

// Gamepads by the platform's own number for each, never by player.
enum class PadButton : std::uint8_t {
  kDpadUp,
  kDpadRight,
  kDpadDown,
  kDpadLeft,
  kStart,
  kBack,
  kOther
};

struct PadEvent {
  // kStick: the left stick moved; the right stick and the triggers are not
  // reported.
  enum class Kind : std::uint8_t { kAdded, kRemoved, kButtonDown, kButtonUp, kStick };
  Kind kind = Kind::kAdded;
  int pad = 0;
  PadButton button = PadButton::kOther;
  // Where the left stick is now, each axis -32768..32767, y growing downwards.
  int stickX = 0, stickY = 0;
  friend bool operator==(const PadEvent&, const PadEvent&) = default;
};

struct FocusEvent {
  bool gained = true;
  friend bool operator==(const FocusEvent&, const FocusEvent&) = default;
};

// The keyboard layout changed: the names printed on the keys may have too.
struct KeymapEvent {
  friend bool operator==(const KeymapEvent&, const KeymapEvent&) = default;
};

using InputEvent = std::variant<KeyEvent, MouseDownEvent, PadEvent, FocusEvent, KeymapEvent>;

// The keyboard and the window as they are at the moment of the tick.
struct InputState {
  std::bitset<kKeyPositions> held;  // keys held down now, by position
  bool numLock = false;
  bool foreground = false;  // the game window has the keyboard focus
  // Pads holding Start or Back now.
  struct PadButtons {
    int pad = 0;
    bool start = false;
    bool back = false;
  };
  std::vector<PadButtons> pads;

  bool Held(KeyPosition key) const { return held.test(static_cast<std::size_t>(key)); }
};

// One tick's input: what happened since the last tick, oldest first, and the
// keyboard as it is now.
struct TickInput {
  std::vector<InputEvent> events;
  InputState now;
};

}  // namespace zorbicle
