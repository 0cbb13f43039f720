// The one place where devices become the game's input. Keys by their place
// on the keyboard become the key codes the rules know; each pad steers the
// player the settings choose for it, or else the lowest free one; a computer
// player asks for its turns through the same door. Every turn, whoever asks
// for it, comes out as that player's own steering key-down, so it is queued
// and folded exactly as a key press is.
//
// Callers: the main window, which hands it every event of a tick in order and
// asks it which keys are held at the tick.
#pragma once

#include <array>
#include <bitset>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

#include "engine/model.h"
#include "platform/input_events.h"

namespace zorbicle::display {

// A key-down for the game's key-down handler: a key code of the rules and the
// modifier bits held with it.
struct KeyDownInput {
  int keyCode = 0;
  int shift = 0;
  bool operator==(const KeyDownInput&) const = default;
};

// Things the window itself does on a key, beside handing it to the game.
enum class WindowCommand {
  kToggleFullscreen,  // F11, Alt+Enter
  kToggleComputer1,   // F5..F8: player 1..4 to the computer or back
  kToggleComputer2,
  kToggleComputer3,
  kToggleComputer4,
  kHelp,             // F1
  kLeaveFullscreen,  // Escape
  kQuit,             // Ctrl+Q
};
// F5 to F8 are four keys: more players would need more of them.
static_assert(static_cast<int>(WindowCommand::kToggleComputer4) -
                  static_cast<int>(WindowCommand::kToggleComputer1) + 1 ==
              kMaxPlayers);

using GameInput = std::variant<KeyDownInput, MouseDownEvent, WindowCommand, KeymapEvent>;

// The rules' key codes held now, indexed by code (0..255).
using HeldKeyCodes = std::bitset<256>;

class InputMap {
 public:
  // The key code of the key at this place, 0 for a key the game has no code
  // for. The keypad follows NUM LOCK: on, its digits are 96..105; off, 8, 6,
  // 2 and 4 are the arrows (38, 39, 40, 37) and 5 is 12.
  static int KeyCodeOf(KeyPosition key, bool numLock);

  // Player 1..4 steers with these keys too: up, left, down, right. Each
  // sends that player's own steering key code, so the game queues it as it
  // always does; what the key sent before is forgotten.
  void BindSteering(int player, const std::array<KeyPosition, 4>& keys);
  // The code a key sends here: its binding, or KeyCodeOf().
  int CodeOf(KeyPosition key, bool numLock) const;

  // The key-down that asks for this player's turn, as its own steering key.
  static KeyDownInput TurnOf(int player, Heading heading);

  // Pads are numbered as they arrive: a pad keeps its number while it stays,
  // and one plugged in takes the lowest number no pad has (pads plugged in
  // at start in the platform's order). Pad number `pad` (1..4) steers this
  // player from now on: a pad that steered it before leaves it, and other
  // pads skip it. 0 for pad undoes the choice.
  void ChoosePad(int player, int pad);

  // What one event asks of the game, appended to out in order. Pads coming
  // and going are followed here: the longest-waiting pad takes its chosen
  // player, or the lowest one free and chosen for no pad; with none free it
  // waits.
  void Translate(const InputEvent& event, std::vector<GameInput>& out);

  // The key codes held at this moment: keys by their code, and Start and Back
  // of a pad that steers a player as SPACE and P.
  HeldKeyCodes HeldCodes(const InputState& now) const;

  // The player a pad steers, 0 while it waits for a free player or is unknown.
  int PlayerOfPad(int pad) const;
  // Pads steering a player now.
  int PadsSteering() const;
  // The pad that steers this player, if one does.
  std::optional<int> PadOfPlayer(int player) const;

  // A pad that came, or whose player changed, since the last call (0: it
  // waits), by the platform's number for it, in the order of the changes; a
  // pad gone is left out. A pad that comes is told even when it waits: until
  // then its lights are whatever it showed before, the pad's own or those of
  // a pad that had the platform's number earlier.
  struct PadPlayer {
    int pad = 0;
    int player = 0;
    bool operator==(const PadPlayer&) const = default;
  };
  std::vector<PadPlayer> TakePlayerChanges();

 private:
  struct Pad {
    int id = 0;
    int number = 0;                                 // 1, 2, ... in the order of arrival
    int player = 0;                                 // 0 while waiting for a free player
    std::optional<int> playerShown = std::nullopt;  // last told by TakePlayerChanges()
    int stickDirection = 0;                         // a Heading while pushed, 0 when centred
  };

  Pad* FindPad(int id);
  void AssignFreePlayers();
  void TranslateKey(const KeyEvent& key, std::vector<GameInput>& out) const;
  void TranslatePad(const PadEvent& event, std::vector<GameInput>& out);

  std::vector<Pad> pads_;                           // in the order they were connected
  std::vector<std::pair<KeyPosition, int>> bound_;  // keys bound to a player's turns
  std::array<int, kMaxPlayers> chosenPad_{};        // by player: the pad number chosen, or 0
};

}  // namespace zorbicle::display
