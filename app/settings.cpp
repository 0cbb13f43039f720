#include "app/settings.h"

#include <toml++/toml.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "app/options.h"

namespace zorbicle::app {

namespace {

using K = KeyPosition;

// Names for the keys a player may steer with.
const std::map<std::string, KeyPosition, std::less<>>& KeyNames() {
  static const std::map<std::string, KeyPosition, std::less<>> names = [] {
    std::map<std::string, KeyPosition, std::less<>> table;
    for (char c = 'A'; c <= 'Z'; ++c) table[std::string(1, c)] = Letter(c);
    for (int d = 1; d <= 9; ++d)
      table[std::to_string(d)] = static_cast<K>(static_cast<int>(K::k1) + d - 1);
    table["0"] = K::k0;
    for (int d = 1; d <= 9; ++d)
      table["Keypad" + std::to_string(d)] = static_cast<K>(static_cast<int>(K::kKeypad1) + d - 1);
    table["Keypad0"] = K::kKeypad0;
    table["Up"] = K::kUp;
    table["Down"] = K::kDown;
    table["Left"] = K::kLeft;
    table["Right"] = K::kRight;
    table["Minus"] = K::kMinus;
    table["Equals"] = K::kEquals;
    table["LeftBracket"] = K::kLeftBracket;
    table["RightBracket"] = K::kRightBracket;
    table["Backslash"] = K::kBackslash;
    table["Semicolon"] = K::kSemicolon;
    table["Apostrophe"] = K::kApostrophe;
    table["Grave"] = K::kGrave;
    table["Comma"] = K::kComma;
    table["Period"] = K::kPeriod;
    table["Slash"] = K::kSlash;
    table["Insert"] = K::kInsert;
    table["Delete"] = K::kDelete;
    table["Home"] = K::kHome;
    table["End"] = K::kEnd;
    table["PageUp"] = K::kPageUp;
    table["PageDown"] = K::kPageDown;
    return table;
  }();
  return names;
}

std::string At(const toml::source_region& where) {
  return "line " + std::to_string(where.begin.line) + ": ";
}

struct Fault {
  std::string text;
};

Skill SkillOf(const toml::node& node, const char* what) {
  const auto name = node.value<std::string>();
  const std::optional<Skill> skill = name ? ParseSkill(*name) : std::nullopt;
  if (!skill) throw Fault{At(node.source()) + what + " is easy, normal or hard"};
  return *skill;
}

}  // namespace

SteeringKeys UsualKeys(int player) {
  switch (player) {
    case 1:
      return {Letter('W'), Letter('A'), Letter('S'), Letter('D')};
    case 2:
      return {Letter('I'), Letter('J'), Letter('K'), Letter('L')};
    case 3:
      return {K::kUp, K::kLeft, K::kDown, K::kRight};
    default:
      return {K::kKeypad8, K::kKeypad4, K::kKeypad5, K::kKeypad6};
  }
}

std::optional<KeyPosition> KeyNamed(std::string_view name) {
  const auto& names = KeyNames();
  if (const auto found = names.find(name); found != names.end()) return found->second;
  return std::nullopt;
}

std::string NameOfKey(KeyPosition key) {
  for (const auto& [name, position] : KeyNames()) {
    if (position == key) return name;
  }
  return "?";
}

std::string SettingsPath() {
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config != nullptr && *config == '/')
    return std::string(config) + "/zorbicle/settings.toml";
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
    return std::string(home) + "/.config/zorbicle/settings.toml";
  return {};
}

Settings ParseSettings(const std::string& text, std::string& error) {
  Settings settings;
  try {
    const toml::table file = toml::parse(text);
    for (const auto& [key, node] : file) {
      const std::string name(key.str());
      if (name == "scale") {
        const auto scale = node.is_integer() ? node.value<std::int64_t>() : std::nullopt;
        if (!scale || *scale < 0 || *scale > kMaxScale)
          throw Fault{At(node.source()) + "scale is a whole number from 0 (the desktop's) to " +
                      std::to_string(kMaxScale)};
        settings.scale = static_cast<int>(*scale);
      } else if (name == "fullscreen" || name == "sound") {
        const auto on = node.is_boolean() ? node.value<bool>() : std::nullopt;
        if (!on) throw Fault{At(node.source()) + name + " is true or false"};
        (name == "sound" ? settings.sound : settings.fullscreen) = *on;
      } else if (name.size() == 7 && name.starts_with("player") && name[6] >= '1' &&
                 name[6] <= '4') {
        const auto seat = static_cast<std::size_t>(name[6] - '1');
        const toml::table* player = node.as_table();
        if (player == nullptr)
          throw Fault{At(node.source()) + name + " is a table: [" + name + "]"};
        for (const auto& [field, value] : *player) {
          const std::string what = name + "." + std::string(field.str());
          if (field.str() == "keys") {
            const toml::array* keys = value.as_array();
            if (keys == nullptr || keys->size() != 4)
              throw Fault{
                  At(value.source()) + what +
                  " is four keys: up, left, down, right (e.g. [\"W\", \"A\", \"S\", \"D\"])"};
            SteeringKeys bound{};
            for (std::size_t i = 0; i < 4; ++i) {
              const auto keyName = (*keys)[i].value<std::string>();
              const std::optional<KeyPosition> position =
                  keyName ? KeyNamed(*keyName) : std::nullopt;
              if (!position)
                throw Fault{At((*keys)[i].source()) + "no key called " +
                            (keyName ? "'" + *keyName + "'" : std::string("that")) + " in " + what};
              for (const auto& [reserved, does] :
                   {std::pair{Letter('P'), "pauses"}, std::pair{Letter('R'), "plays a round again"},
                    std::pair{Letter('M'), "switches the sound"}}) {
                if (*position == reserved)
                  throw Fault{At((*keys)[i].source()) + "the key " + *keyName + " " + does +
                              ": it cannot steer"};
              }
              bound[i] = *position;
            }
            settings.keys[seat] = bound;
          } else if (field.str() == "computer") {
            const auto by = value.value<std::string>();
            if (by && *by == "no") {
              settings.computer[seat].reset();
            } else {
              settings.computer[seat] = SkillOf(value, (what + " (or \"no\")").c_str());
            }
          } else if (field.str() == "pad") {
            const auto pad = value.is_integer() ? value.value<std::int64_t>() : std::nullopt;
            if (!pad || *pad < 1 || *pad > kMaxPlayers)
              throw Fault{At(value.source()) + what + " is a pad's number, 1 to " +
                          std::to_string(kMaxPlayers) + ", in the order the pads were plugged in"};
            for (std::size_t other = 0; other < settings.pad.size(); ++other) {
              if (settings.pad[other] == *pad)
                throw Fault{At(value.source()) + "pad " + std::to_string(*pad) +
                            " is chosen for player " + std::to_string(other + 1) +
                            " and for player " + std::to_string(seat + 1)};
            }
            settings.pad[seat] = static_cast<int>(*pad);
          } else if (field.str() == "skill") {
            settings.skill[seat] = SkillOf(value, what.c_str());
          } else {
            throw Fault{At(value.source()) + "unknown setting " + what};
          }
        }
      } else {
        throw Fault{At(node.source()) + "unknown setting " + name};
      }
    }
    // A key may steer one player only.
    for (int p = 1; p <= kMaxPlayers; ++p) {
      const SteeringKeys mine =
          settings.keys[static_cast<std::size_t>(p - 1)].value_or(UsualKeys(p));
      for (int q = p + 1; q <= kMaxPlayers; ++q) {
        const SteeringKeys theirs =
            settings.keys[static_cast<std::size_t>(q - 1)].value_or(UsualKeys(q));
        for (const KeyPosition key : mine) {
          if (std::find(theirs.begin(), theirs.end(), key) != theirs.end())
            throw Fault{"the key " + NameOfKey(key) + " is bound to player " + std::to_string(p) +
                        " and to player " + std::to_string(q)};
        }
      }
      for (std::size_t i = 0; i < mine.size(); ++i) {
        if (std::find(mine.begin() + static_cast<std::ptrdiff_t>(i) + 1, mine.end(), mine[i]) !=
            mine.end())
          throw Fault{"the key " + NameOfKey(mine[i]) + " is bound twice for player " +
                      std::to_string(p)};
      }
    }
  } catch (const toml::parse_error& e) {
    error = At(e.source()) + std::string(e.description());
    return {};
  } catch (const Fault& fault) {
    error = fault.text;
    return {};
  }
  return settings;
}

std::string WriteSettings(const Settings& s) {
  std::ostringstream out;
  out << "# Zorbicle's settings. The game writes back what F5 to F8 and F11 change.\n"
      << "scale = " << s.scale << "  # 0: the desktop's own\n"
      << "fullscreen = " << (s.fullscreen ? "true" : "false") << '\n'
      << "sound = " << (s.sound ? "true" : "false") << '\n';
  for (int p = 1; p <= kMaxPlayers; ++p) {
    const auto seat = static_cast<std::size_t>(p - 1);
    out << "\n[player" << p << "]\n";
    if (s.keys[seat]) {
      out << "keys = [";
      for (std::size_t i = 0; i < 4; ++i)
        out << (i > 0 ? ", " : "") << '"' << NameOfKey((*s.keys[seat])[i]) << '"';
      out << "]  # up, left, down, right\n";
    }
    if (s.pad[seat] != 0)
      out << "pad = " << s.pad[seat] << "  # by the order the pads were plugged in\n";
    out << "computer = \"" << (s.computer[seat] ? SkillName(*s.computer[seat]) : "no") << "\"\n"
        << "skill = \"" << SkillName(s.skill[seat]) << "\"\n";
  }
  return out.str();
}

Settings LoadSettings(const std::string& path, std::string& error) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return {};
  std::stringstream text;
  text << file.rdbuf();
  return ParseSettings(text.str(), error);
}

bool SaveSettings(const std::string& path, const Settings& settings, std::string& error) {
  namespace fs = std::filesystem;
  std::error_code fault;
  fs::create_directories(fs::path(path).parent_path(), fault);
  const std::string temporary = path + ".new";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << WriteSettings(settings);
    out.flush();
    if (!out) {
      error = "cannot write " + temporary;
      std::remove(temporary.c_str());
      return false;
    }
  }
  fs::rename(temporary, path, fault);
  if (fault) {
    error = "cannot replace " + path + ": " + fault.message();
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace zorbicle::app
