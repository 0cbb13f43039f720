// The settings file, zorbicle/settings.toml in the user's configuration
// folder ($XDG_CONFIG_HOME, else ~/.config): the players' steering keys, who
// the computer plays and how well, which pad steers whom, the scale, full
// screen and sound. The
// command line goes before it; what the player changes with keys (F5 to F8,
// F11) is written back when the game ends.
//
// Callers: main(), before the window opens and after it closes.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "engine/model.h"
#include "engine/skill.h"
#include "platform/input_events.h"

namespace zorbicle::app {

// A player's four keys: up, left, down, right.
using SteeringKeys = std::array<KeyPosition, 4>;

struct Settings {
  std::array<std::optional<SteeringKeys>, kMaxPlayers> keys;  // unset: the usual ones
  std::array<std::optional<Skill>, kMaxPlayers> computer;     // set: the computer plays
  // The pad, by the order pads were plugged in (1..4), that steers each
  // player; 0: none chosen, the player goes to the first pad without one.
  std::array<int, kMaxPlayers> pad{};
  std::array<Skill, kMaxPlayers> skill{Skill::kNormal, Skill::kNormal, Skill::kNormal,
                                       Skill::kNormal};  // what F5 to F8 hand over at
  int scale = 0;                                         // 0: the desktop's
  bool fullscreen = false;
  bool sound = false;
  friend bool operator==(const Settings&, const Settings&) = default;
};

// Where the file is, from the environment; empty when neither
// XDG_CONFIG_HOME nor HOME is set.
std::string SettingsPath();

// The settings in the text of a file. A fault gives the defaults and one line
// in error naming the line of the file and what is wrong.
Settings ParseSettings(const std::string& text, std::string& error);
std::string WriteSettings(const Settings& settings);

// The file read: the defaults where there is none (no error), or where it is
// broken (error says so; the file is left as it is).
Settings LoadSettings(const std::string& path, std::string& error);
// Written whole under another name and moved into place, so that a crash
// never leaves half a file. False, with why in error, when it cannot be.
bool SaveSettings(const std::string& path, const Settings& settings, std::string& error);

// A key by the name the file gives it ("W", "Up", "Keypad8", ...), and back.
std::optional<KeyPosition> KeyNamed(std::string_view name);
std::string NameOfKey(KeyPosition key);

// The keys a player steers with when the file gives none.
SteeringKeys UsualKeys(int player);

}  // namespace zorbicle::app
