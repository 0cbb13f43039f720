#include "app/options.h"

#include <charconv>
#include <cstddef>
#include <initializer_list>
#include <vector>

#include "app/terminal_text.h"

#ifndef ZORBICLE_VERSION
#error "ZORBICLE_VERSION must name the project's version (set by app/CMakeLists.txt)"
#endif

namespace zorbicle::app {

namespace {

constexpr std::string_view kProgram = "zorbicle";
constexpr std::string_view kSeeHelp = "; see 'zorbicle --help'";

// One screen: at most 30 lines of at most 80 columns.
constexpr std::string_view kUsage =
    R"(Usage: zorbicle [OPTION]...
Arcade game for two to four players on one keyboard: steer a head that leaves
a trail across the arena, and outlast the others.

  --computer LIST  players the computer steers: numbers from 1 to 4 with
                   commas between, each with its own skill if wanted,
                   e.g. 2,3,4 or 2:hard,3:easy (1,2,3,4: the computer alone)
  --skill SKILL    easy, normal (the default) or hard: the skill of computer
                   players given none, and of those handed over with F5-F8
  --scale N        the window at N times its size, 1 to 8 (default: the
                   desktop's scale)
  --fullscreen     start full screen
  --sound          start with the sounds on (M switches them on and off)
  --record FILE    write the game to FILE as it is played
  --replay FILE    play a recording back; with --transcript, as text only
  --transcript     print what happens (rounds, deaths, scores), a line each
  --seed N         the computer players' chance (default: a new one each run)
  --host [PORT]    host a game over the network (UDP port 47131 unless given)
  --join HOST[:PORT] CODE  join it from another machine with the host's code
  -h, --help       show this help and exit;  -v, --version  show the version
An option's value may follow it as the next word or after '='.

Keys: F2, F3, F4 new game for 2, 3 or 4 players; SPACE next round or resume;
P pause; F12 reset the scores; F5-F8 hand player 1-4 to the computer or back;
F11 (or Alt+Enter) full screen, Escape leaves it; R after a round: see it again;
F1 every key and the scoring; Ctrl+Q (or closing the window) quits.
Steering (up, left, down, right): player 1 W A S D, player 2 I J K L,
player 3 the arrow keys, player 4 keypad 8 4 5 6 (and 2) with NUM LOCK on.
More in the manual: man zorbicle
Report bugs at https://github.com/zorbicle/zorbicle/issues
)";

// The parts one after the other. (Built by appending: g++ 12 at -O3 warns
// wrongly about operator+ on a literal and a std::string.)
std::string Join(std::initializer_list<std::string_view> parts) {
  std::string joined;
  for (const std::string_view part : parts) joined += part;
  return joined;
}

// One item of --computer: a player and, perhaps, its own skill.
struct ComputerItem {
  int player = 0;              // 1 to 4
  std::optional<Skill> skill;  // its own skill, if the list gives one
};

// Reads "N" or "N:SKILL"; on failure, the reason in `error`.
std::optional<ComputerItem> ParseComputerItem(std::string_view item, std::string& error) {
  ComputerItem result;
  const std::size_t colon = item.find(':');
  const std::string_view number = item.substr(0, colon);
  if (number.size() != 1 || number[0] < '1' || number[0] > '4') {
    error = Join({"'", item, "' is not a player from 1 to 4"});
    return std::nullopt;
  }
  result.player = number[0] - '0';
  if (colon != std::string_view::npos) {
    const std::string_view skill = item.substr(colon + 1);
    result.skill = ParseSkill(skill);
    if (!result.skill) {
      error = Join({"'", skill, "' is no skill for player ", number, " (easy, normal or hard)"});
      return std::nullopt;
    }
  }
  return result;
}

// Reads "2,3:hard,4" into `players`; on failure, the reason in `error`.
bool ParseComputerList(std::string_view list, std::vector<ComputerItem>& players,
                       std::string& error) {
  if (list.empty()) {
    error = "no players given (e.g. 2,3,4)";
    return false;
  }
  while (true) {
    const std::size_t comma = list.find(',');
    const std::string_view item = list.substr(0, comma);
    if (item.empty()) {
      error = "a player is missing between the commas";
      return false;
    }
    const std::optional<ComputerItem> player = ParseComputerItem(item, error);
    if (!player) return false;
    for (const ComputerItem& earlier : players) {
      if (earlier.player == player->player) {
        error = Join({"player ", std::to_string(player->player), " is named twice"});
        return false;
      }
    }
    players.push_back(*player);
    if (comma == std::string_view::npos) return true;
    list.remove_prefix(comma + 1);
  }
}

std::optional<int> ParseScale(std::string_view text) {
  int scale = 0;
  const char* end = text.data() + text.size();
  const auto [stop, fault] = std::from_chars(text.data(), end, scale);
  if (text.empty() || fault != std::errc() || stop != end || scale < 1 || scale > kMaxScale) {
    return std::nullopt;
  }
  return scale;
}

CommandLine Print(std::string_view text) {
  CommandLine result;
  result.out = text;
  return result;
}

CommandLine PrintVersion() { return Print(Join({VersionLine(), "\n"})); }

CommandLine Fail(std::string_view message) {
  CommandLine result;
  // The message quotes what was typed: escaped, it stays one harmless line.
  result.err = Join({kProgram, ": ", EscapedForTerminal(message), "\n"});
  result.status = kBadCommandLine;
  return result;
}

}  // namespace

std::string VersionLine() { return Join({kProgram, " ", ZORBICLE_VERSION}); }

std::optional<Skill> ParseSkill(std::string_view name) {
  if (name == "easy") return Skill::kEasy;
  if (name == "normal") return Skill::kNormal;
  if (name == "hard") return Skill::kHard;
  return std::nullopt;
}

// A port number from 1 to 65535.
std::optional<std::uint16_t> ParsePort(std::string_view text) {
  unsigned port = 0;
  const char* end = text.data() + text.size();
  const auto [stop, fault] = std::from_chars(text.data(), end, port);
  if (text.empty() || fault != std::errc() || stop != end || port < 1 || port > 65535)
    return std::nullopt;
  return static_cast<std::uint16_t>(port);
}

// --join's two words: HOST[:PORT] and the join code.
bool ParseJoin(std::string_view where, std::string_view code, Options& options,
               std::string& error) {
  // Debian's network library for the game speaks IPv4 alone: an IPv6
  // address would only fail later as an unknown host.
  if (where.starts_with('[') || where.find(':') != where.rfind(':')) {
    error = Join({"--join: '", where,
                  "' is an IPv6 address, and network play reaches IPv4 addresses only: give the "
                  "host's IPv4 address or a name that has one"});
    return false;
  }
  const std::size_t colon = where.rfind(':');
  options.joinHost = std::string(where.substr(0, colon));
  options.joinPort = kDefaultPort;
  if (colon != std::string_view::npos) {
    const std::optional<std::uint16_t> port = ParsePort(where.substr(colon + 1));
    if (!port) {
      error = Join({"--join: '", where.substr(colon + 1), "' is no port (1 to 65535)"});
      return false;
    }
    options.joinPort = *port;
  }
  if (options.joinHost.empty()) {
    error = "--join: the host's name or address is missing";
    return false;
  }
  const char* end = code.data() + code.size();
  const auto [stop, fault] = std::from_chars(code.data(), end, options.joinCode);
  if (code.size() != kJoinCodeDigits || fault != std::errc() || stop != end) {
    error = Join({"--join: '", code, "' is no join code (", std::to_string(kJoinCodeDigits),
                  " digits, as the host shows it)"});
    return false;
  }
  return true;
}

CommandLine ParseCommandLine(int argc, const char* const* argv) {
  Options options;
  Skill defaultSkill = Skill::kNormal;
  std::vector<ComputerItem> computerPlayers;

  bool optionsEnded = false;  // after "--", words are arguments, and the game takes none
  for (int i = 1; i < argc; ++i) {
    const std::string_view word = argv[i];
    if (word == "--" && !optionsEnded) {
      optionsEnded = true;
      continue;
    }
    if (word == "-h" && !optionsEnded) return Print(kUsage);
    if (word == "-v" && !optionsEnded) return PrintVersion();
    if (optionsEnded || !word.starts_with("--")) {
      return Fail(Join({"unexpected argument '", word, "'", kSeeHelp}));
    }

    // "--name=value" or "--name value"; `inlineValue` tells which.
    const std::size_t equals = word.find('=');
    const std::string_view name = word.substr(0, equals);
    const bool inlineValue = equals != std::string_view::npos;
    const std::string_view given = inlineValue ? word.substr(equals + 1) : std::string_view();

    const bool takesValue = name == "--computer" || name == "--skill" || name == "--scale" ||
                            name == "--record" || name == "--replay" || name == "--seed";
    const bool isFlag = name == "--help" || name == "--version" || name == "--fullscreen" ||
                        name == "--transcript" || name == "--sound";
    if (name == "--host") {
      // The port is optional: the next word is it when it is a number.
      std::string_view port = given;
      if (!inlineValue && i + 1 < argc &&
          std::string_view(argv[i + 1]).find_first_not_of("0123456789") == std::string_view::npos) {
        port = argv[++i];
      }
      options.hostPort = kDefaultPort;
      if (inlineValue || !port.empty()) {
        const std::optional<std::uint16_t> parsed = ParsePort(port);
        if (!parsed) return Fail(Join({"--host: '", port, "' is no port (1 to 65535)"}));
        options.hostPort = *parsed;
      }
      continue;
    }
    if (name == "--join") {
      std::string_view where = given;
      if (!inlineValue) {
        if (i + 1 >= argc) return Fail(Join({"--join needs HOST[:PORT] and CODE", kSeeHelp}));
        where = argv[++i];
      }
      if (i + 1 >= argc) return Fail(Join({"--join needs the join code after the host", kSeeHelp}));
      std::string error;
      if (!ParseJoin(where, argv[++i], options, error)) return Fail(error);
      continue;
    }
    if (!takesValue && !isFlag) {
      return Fail(Join({"unknown option '", name, "'", kSeeHelp}));
    }
    if (isFlag && inlineValue) return Fail(Join({name, " takes no value"}));
    if (name == "--help") return Print(kUsage);
    if (name == "--version") return PrintVersion();
    if (name == "--fullscreen") {
      options.fullscreen = true;
      continue;
    }
    if (name == "--transcript") {
      options.transcript = true;
      continue;
    }
    if (name == "--sound") {
      options.sound = true;
      continue;
    }

    std::string_view value = given;
    if (!inlineValue) {
      if (i + 1 >= argc) return Fail(Join({name, " needs a value", kSeeHelp}));
      value = argv[++i];
    }
    if (name == "--computer") {
      std::string error;
      if (!ParseComputerList(value, computerPlayers, error))
        return Fail(Join({"--computer: ", error}));
    } else if (name == "--record" || name == "--replay") {
      if (value.empty()) return Fail(Join({name, " needs a file name", kSeeHelp}));
      (name == "--record" ? options.record : options.replay) = value;
    } else if (name == "--seed") {
      std::uint64_t seed = 0;
      const char* end = value.data() + value.size();
      const auto [stop, fault] = std::from_chars(value.data(), end, seed);
      if (value.empty() || fault != std::errc() || stop != end) {
        return Fail(Join({"--seed: '", value, "' is not a whole number from 0 to ",
                          std::to_string(UINT64_MAX)}));
      }
      options.seed = seed;
    } else if (name == "--skill") {
      const std::optional<Skill> skill = ParseSkill(value);
      if (!skill) {
        return Fail(Join({"--skill: '", value, "' is no skill (easy, normal or hard)"}));
      }
      defaultSkill = *skill;
      options.skillGiven = true;
    } else {
      const std::optional<int> scale = ParseScale(value);
      if (!scale) {
        return Fail(Join({"--scale: '", value, "' is not a whole number from 1 to ",
                          std::to_string(kMaxScale)}));
      }
      options.scale = *scale;
    }
  }

  // --skill may come before or after the list it applies to.
  for (const ComputerItem& player : computerPlayers) {
    options.computer[player.player - 1] = player.skill.value_or(defaultSkill);
  }
  options.skill = defaultSkill;
  if (!options.replay.empty() && !options.record.empty())
    return Fail("--record and --replay cannot go together");
  if (options.hostPort && !options.joinHost.empty())
    return Fail("--host and --join cannot go together");
  if ((options.hostPort || !options.joinHost.empty()) && !options.replay.empty())
    return Fail("--replay plays alone, not over the network");
  CommandLine result;
  result.run = options;
  return result;
}

}  // namespace zorbicle::app
