#include "display/input_map.h"

#include <algorithm>
#include <cstdlib>

#include "engine/keys.h"
#include "engine/steering.h"

namespace zorbicle::display {

namespace {

using K = KeyPosition;

// Past this a stick is pushed; back under the lower bound it is centred
// again, so a stick resting near the edge does not flicker.
constexpr int kStickPushed = 16000;
constexpr int kStickCentred = 8000;

constexpr int Position(K key) { return static_cast<int>(key); }

struct KeypadKey {
  K key;
  int withNumLock;
  int withoutNumLock;
};

// Without NUM LOCK the keypad is the cursor block: End, Down, PgDn, Left,
// Clear, Right, Home, Up, PgUp, Insert, Delete.
constexpr KeypadKey kKeypad[] = {
    {K::kKeypad1, 97, 35},
    {K::kKeypad2, 98, 40},
    {static_cast<K>(Position(K::kKeypad1) + 2), 99, 34},
    {K::kKeypad4, 100, 37},
    {K::kKeypad5, 101, 12},
    {K::kKeypad6, 102, 39},
    {static_cast<K>(Position(K::kKeypad1) + 6), 103, 36},
    {K::kKeypad8, 104, 38},
    {static_cast<K>(Position(K::kKeypad1) + 8), 105, 33},
    {K::kKeypad0, 96, 45},
    {K::kKeypadPeriod, 110, 46},
};

struct OtherKey {
  K key;
  int code;
};

constexpr OtherKey kOtherKeys[] = {
    {K::kBackspace, 8},
    {K::kTab, 9},
    {K::kReturn, 13},
    {K::kKeypadEnter, 13},
    {K::kLeftShift, 16},
    {K::kRightShift, 16},
    {K::kLeftCtrl, 17},
    {K::kRightCtrl, 17},
    {K::kLeftAlt, 18},
    {K::kRightAlt, 18},
    {K::kPause, 19},
    {K::kCapsLock, 20},
    {K::kEscape, 27},
    {K::kSpace, 32},
    {K::kPageUp, 33},
    {K::kPageDown, 34},
    {K::kEnd, 35},
    {K::kHome, 36},
    {K::kLeft, 37},
    {K::kUp, 38},
    {K::kRight, 39},
    {K::kDown, 40},
    {K::kPrintScreen, 44},
    {K::kInsert, 45},
    {K::kDelete, 46},
    {K::kLeftGui, 91},
    {K::kRightGui, 92},
    {K::kApplication, 93},
    {K::kKeypadMultiply, 106},
    {K::kKeypadPlus, 107},
    {K::kKeypadMinus, 109},
    {K::kKeypadDivide, 111},
    {K::kNumLock, 144},
    {K::kScrollLock, 145},
    {K::kSemicolon, 186},
    {K::kEquals, 187},
    {K::kComma, 188},
    {K::kMinus, 189},
    {K::kPeriod, 190},
    {K::kSlash, 191},
    {K::kGrave, 192},
    {K::kLeftBracket, 219},
    {K::kBackslash, 220},
    {K::kRightBracket, 221},
    {K::kApostrophe, 222},
    {K::kNonUsBackslash, 226},
};

Heading HeadingOfButton(PadButton button) {
  switch (button) {
    case PadButton::kDpadUp:
      return kUp;
    case PadButton::kDpadRight:
      return kRight;
    case PadButton::kDpadDown:
      return kDown;
    case PadButton::kDpadLeft:
      return kLeft;
    default:
      return static_cast<Heading>(0);
  }
}

// The stick's direction by its stronger axis, with hysteresis around the
// centre: a stick that is pushed stays pushed until it is well back.
int StickDirection(int x, int y, int previous) {
  const int strongest = std::max(std::abs(x), std::abs(y));
  if (strongest < (previous == 0 ? kStickPushed : kStickCentred)) return 0;
  if (std::abs(x) >= std::abs(y)) return x > 0 ? kRight : kLeft;
  return y > 0 ? kDown : kUp;
}

}  // namespace

int InputMap::KeyCodeOf(KeyPosition key, bool numLock) {
  const int position = Position(key);
  if (position >= Position(K::kA) && position <= Position(K::kA) + 25) {
    return vk::kA + (position - Position(K::kA));
  }
  if (position >= Position(K::k1) && position < Position(K::k0))
    return 49 + (position - Position(K::k1));
  if (key == K::k0) return 48;
  if (position >= Position(K::kF1) && position <= Position(K::kF12)) {
    return 112 + (position - Position(K::kF1));
  }
  for (const KeypadKey& keypad : kKeypad) {
    if (keypad.key == key) return numLock ? keypad.withNumLock : keypad.withoutNumLock;
  }
  for (const OtherKey& other : kOtherKeys) {
    if (other.key == key) return other.code;
  }
  return 0;
}

void InputMap::BindSteering(int player, const std::array<KeyPosition, 4>& keys) {
  constexpr std::array<Heading, 4> kOrder{kUp, kLeft, kDown, kRight};
  for (std::size_t i = 0; i < keys.size(); ++i) {
    std::erase_if(bound_, [&](const auto& binding) { return binding.first == keys[i]; });
    bound_.emplace_back(keys[i], SteeringKeyCode(player, kOrder[i]));
  }
}

int InputMap::CodeOf(KeyPosition key, bool numLock) const {
  for (const auto& [position, code] : bound_) {
    if (position == key) return code;
  }
  return KeyCodeOf(key, numLock);
}

KeyDownInput InputMap::TurnOf(int player, Heading heading) {
  return {SteeringKeyCode(player, heading), 0};
}

void InputMap::Translate(const InputEvent& event, std::vector<GameInput>& out) {
  if (const auto* key = std::get_if<KeyEvent>(&event)) {
    TranslateKey(*key, out);
  } else if (const auto* mouse = std::get_if<MouseDownEvent>(&event)) {
    out.emplace_back(*mouse);
  } else if (const auto* pad = std::get_if<PadEvent>(&event)) {
    TranslatePad(*pad, out);
  } else if (std::holds_alternative<KeymapEvent>(event)) {
    out.emplace_back(KeymapEvent{});
  }
  // Focus changes ask nothing: the tick reads the focus as it is now.
}

// Every key-down reaches the game, auto-repeats included; the window's own
// commands act once per press.
void InputMap::TranslateKey(const KeyEvent& key, std::vector<GameInput>& out) const {
  if (!key.down) return;
  out.emplace_back(KeyDownInput{CodeOf(key.key, key.numLock), key.shift});
  if (key.repeat) return;
  const bool alt = (key.shift & kAltBit) != 0;
  if (key.key == K::kF11 || (alt && (key.key == K::kReturn || key.key == K::kKeypadEnter))) {
    out.emplace_back(WindowCommand::kToggleFullscreen);
  }
  if (key.key == K::kF1) out.emplace_back(WindowCommand::kHelp);
  if (key.key == K::kEscape) out.emplace_back(WindowCommand::kLeaveFullscreen);
  if (key.key == Letter('Q') && (key.shift & kCtrlBit) != 0) out.emplace_back(WindowCommand::kQuit);
  const int position = Position(key.key);
  if (position >= Position(K::kF5) && position <= Position(K::kF8)) {
    out.emplace_back(static_cast<WindowCommand>(static_cast<int>(WindowCommand::kToggleComputer1) +
                                                (position - Position(K::kF5))));
  }
}

void InputMap::TranslatePad(const PadEvent& event, std::vector<GameInput>& out) {
  switch (event.kind) {
    case PadEvent::Kind::kAdded:
      if (FindPad(event.pad) == nullptr) {
        int number = 1;
        while (std::any_of(pads_.begin(), pads_.end(),
                           [number](const Pad& pad) { return pad.number == number; }))
          ++number;
        pads_.push_back({event.pad, number});
      }
      AssignFreePlayers();
      return;
    case PadEvent::Kind::kRemoved:
      std::erase_if(pads_, [&](const Pad& pad) { return pad.id == event.pad; });
      AssignFreePlayers();
      return;
    case PadEvent::Kind::kButtonDown: {
      const Pad* pad = FindPad(event.pad);
      const Heading heading = HeadingOfButton(event.button);
      if (pad != nullptr && pad->player != 0 && heading != 0)
        out.emplace_back(TurnOf(pad->player, heading));
      return;
    }
    case PadEvent::Kind::kButtonUp:
      return;
    case PadEvent::Kind::kStick: {
      Pad* pad = FindPad(event.pad);
      if (pad == nullptr) return;
      const int direction = StickDirection(event.stickX, event.stickY, pad->stickDirection);
      if (direction == pad->stickDirection) return;  // one request per push
      pad->stickDirection = direction;
      if (pad->player != 0 && direction != 0) {
        out.emplace_back(TurnOf(pad->player, static_cast<Heading>(direction)));
      }
      return;
    }
  }
}

HeldKeyCodes InputMap::HeldCodes(const InputState& now) const {
  HeldKeyCodes codes;
  for (std::size_t position = 0; position < now.held.size(); ++position) {
    if (!now.held.test(position)) continue;
    const int code = CodeOf(static_cast<KeyPosition>(position), now.numLock);
    if (code > 0) codes.set(static_cast<std::size_t>(code));
  }
  for (const InputState::PadButtons& buttons : now.pads) {
    if (PlayerOfPad(buttons.pad) == 0) continue;
    if (buttons.start) codes.set(vk::kSpace);
    if (buttons.back) codes.set(vk::kP);
  }
  return codes;
}

int InputMap::PadsSteering() const {
  return static_cast<int>(
      std::count_if(pads_.begin(), pads_.end(), [](const Pad& pad) { return pad.player != 0; }));
}

std::optional<int> InputMap::PadOfPlayer(int player) const {
  for (const Pad& pad : pads_) {
    if (pad.player == player && player != 0) return pad.id;
  }
  return std::nullopt;
}

std::vector<InputMap::PadPlayer> InputMap::TakePlayerChanges() {
  std::vector<PadPlayer> changes;
  for (Pad& pad : pads_) {
    if (pad.player == pad.playerShown) continue;
    pad.playerShown = pad.player;
    changes.push_back({pad.id, pad.player});
  }
  return changes;
}

int InputMap::PlayerOfPad(int pad) const {
  for (const Pad& known : pads_) {
    if (known.id == pad) return known.player;
  }
  return 0;
}

InputMap::Pad* InputMap::FindPad(int id) {
  for (Pad& pad : pads_) {
    if (pad.id == id) return &pad;
  }
  return nullptr;
}

void InputMap::ChoosePad(int player, int pad) {
  if (player < 1 || player > kMaxPlayers) return;
  for (int& chosen : chosenPad_) {
    if (chosen == pad) chosen = 0;
  }
  chosenPad_[static_cast<std::size_t>(player - 1)] = pad;
  // Everyone takes their player again under the new choice, in the order
  // they arrived.
  for (Pad& known : pads_) known.player = 0;
  AssignFreePlayers();
}

// A pad chosen for a player takes it when it is free; any other pad takes
// the lowest player free and chosen for no pad, so that a chosen pad finds
// its player free when it comes. The longest-waiting pad goes first.
void InputMap::AssignFreePlayers() {
  const auto taken = [this](int player) {
    return std::any_of(pads_.begin(), pads_.end(),
                       [player](const Pad& p) { return p.player == player; });
  };
  for (Pad& pad : pads_) {
    if (pad.player != 0) continue;
    const auto chosen = std::find(chosenPad_.begin(), chosenPad_.end(), pad.number);
    if (chosen != chosenPad_.end()) {
      const int player = static_cast<int>(chosen - chosenPad_.begin()) + 1;
      if (!taken(player)) pad.player = player;
      continue;
    }
    for (int player = 1; player <= kMaxPlayers; ++player) {
      if (!taken(player) && chosenPad_[static_cast<std::size_t>(player - 1)] == 0) {
        pad.player = player;
        break;
      }
    }
  }
}

}  // namespace zorbicle::display
