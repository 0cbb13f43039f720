// The command line as main() sees it: options that run the game, the ones
// that print and leave, and the complaints about everything else.
#include "app/options.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

namespace zorbicle::app {
namespace {

using Seats = std::array<std::optional<Skill>, 4>;

constexpr std::optional<Skill> kNone;
constexpr std::optional<Skill> kEasy = Skill::kEasy;
constexpr std::optional<Skill> kNormal = Skill::kNormal;
constexpr std::optional<Skill> kHard = Skill::kHard;

CommandLine Parse(std::initializer_list<const char*> args) {
  std::vector<const char*> argv{"zorbicle"};
  argv.insert(argv.end(), args);
  return ParseCommandLine(static_cast<int>(argv.size()), argv.data());
}

std::string Joined(std::initializer_list<const char*> args) {
  std::string joined;
  for (const char* arg : args) joined += std::string(joined.empty() ? "" : " ") + arg;
  return joined;
}

struct RunCase {
  std::initializer_list<const char*> args;
  Seats computer;
  Skill skill = Skill::kNormal;
  int scale = 0;
  bool fullscreen = false;
  bool sound = false;
};

TEST(CommandLine, OptionsThatRunTheGame) {
  const RunCase cases[] = {
      {{}, {}},
      {{"--computer", "2,3,4"}, {kNone, kNormal, kNormal, kNormal}},
      {{"--computer=2:hard,3:easy"}, {kNone, kHard, kEasy, kNone}},
      {{"--computer", "1,2,3,4"}, {kNormal, kNormal, kNormal, kNormal}},
      {{"--computer", "4,1"}, {kNormal, kNone, kNone, kNormal}},
      // --skill sets the players given none, before or after the list.
      {{"--skill", "hard", "--computer", "2,3:easy"}, {kNone, kHard, kEasy, kNone}, Skill::kHard},
      {{"--computer", "2", "--skill=easy"}, {kNone, kEasy, kNone, kNone}, Skill::kEasy},
      {{"--skill", "hard"}, {}, Skill::kHard},
      {{"--skill", "normal", "--computer", "3:normal"}, {kNone, kNone, kNormal, kNone}},
      // Several lists add up.
      {{"--computer", "2", "--computer", "4:hard"}, {kNone, kNormal, kNone, kHard}},
      {{"--scale", "1"}, {}, Skill::kNormal, 1},
      {{"--scale=8"}, {}, Skill::kNormal, 8},
      {{"--scale", "2", "--scale", "3"}, {}, Skill::kNormal, 3},
      {{"--fullscreen"}, {}, Skill::kNormal, 0, true},
      {{"--fullscreen", "--scale", "2", "--computer", "1:hard", "--"},
       {kHard, kNone, kNone, kNone},
       Skill::kNormal,
       2,
       true},
      {{"--sound"}, {}, Skill::kNormal, 0, false, true},
      {{"--scale", "2", "--sound", "--fullscreen"}, {}, Skill::kNormal, 2, true, true},
  };
  for (const RunCase& c : cases) {
    SCOPED_TRACE(Joined(c.args));
    const CommandLine line = Parse(c.args);
    ASSERT_TRUE(line.run.has_value()) << line.err;
    EXPECT_EQ(line.status, 0);
    EXPECT_EQ(line.out, "");
    EXPECT_EQ(line.err, "");
    EXPECT_EQ(line.run->computer, c.computer);
    EXPECT_EQ(line.run->skill, c.skill);
    EXPECT_EQ(line.run->scale, c.scale);
    EXPECT_EQ(line.run->fullscreen, c.fullscreen);
    EXPECT_EQ(line.run->sound, c.sound);
  }
}

struct BadCase {
  std::initializer_list<const char*> args;
  const char* said;  // a part of the complaint that names what is wrong
};

TEST(CommandLine, AnythingElseIsOneLineAndStatusTwo) {
  const BadCase cases[] = {
      {{"--computer", "5"}, "'5' is not a player from 1 to 4"},
      {{"--computer", "0"}, "'0'"},
      {{"--computer", "2:x"}, "'x' is no skill for player 2"},
      {{"--computer", "2:"}, "'' is no skill for player 2"},
      {{"--computer", "2:Hard"}, "'Hard'"},
      {{"--computer", "12"}, "'12'"},
      {{"--computer", "2,,3"}, "missing between the commas"},
      {{"--computer", "2,"}, "missing between the commas"},
      {{"--computer", ""}, "no players"},
      {{"--computer="}, "no players"},
      {{"--computer", "2,2:hard"}, "player 2 is named twice"},
      {{"--computer", "3", "--computer", "3"}, "player 3 is named twice"},
      {{"--computer"}, "--computer needs a value"},
      {{"--skill", "brutal"}, "--skill: 'brutal' is no skill"},
      {{"--skill"}, "--skill needs a value"},
      {{"--scale", "0"}, "--scale: '0' is not a whole number from 1 to 8"},
      {{"--scale", "9"}, "'9'"},
      {{"--scale", "x"}, "'x'"},
      {{"--scale", "2.5"}, "'2.5'"},
      {{"--scale", "-1"}, "'-1'"},
      {{"--scale", " 2"}, "' 2'"},
      {{"--scale", "99999999999"}, "'99999999999'"},
      {{"--scale="}, "''"},
      {{"--fullscreen=yes"}, "--fullscreen takes no value"},
      {{"--sound=on"}, "--sound takes no value"},
      {{"--help=1"}, "--help takes no value"},
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"--bogus=2"}, "unknown option '--bogus'"},
      {{"--comp", "2"}, "unknown option '--comp'"},
      {{"-x"}, "unexpected argument '-x'"},
      {{"-"}, "unexpected argument '-'"},
      {{"2,3,4"}, "unexpected argument '2,3,4'"},
      {{"--", "--help"}, "unexpected argument '--help'"},
      {{"--", "-v"}, "unexpected argument '-v'"},
      // The first fault is the one reported, even before --help.
      {{"--scale", "0", "--help"}, "'0'"},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(Joined(c.args));
    const CommandLine line = Parse(c.args);
    EXPECT_FALSE(line.run.has_value());
    EXPECT_EQ(line.status, 2);
    EXPECT_EQ(line.out, "");
    EXPECT_TRUE(line.err.starts_with("zorbicle: ")) << line.err;
    EXPECT_TRUE(line.err.ends_with("\n")) << line.err;
    EXPECT_EQ(line.err.find('\n'), line.err.size() - 1) << "more than one line: " << line.err;
    EXPECT_NE(line.err.find(c.said), std::string::npos) << line.err;
  }
}

struct EscapeCase {
  std::initializer_list<const char*> args;
  const char* shown;  // the whole complaint, as it reaches the terminal
};

// What was typed is quoted back: a newline, a carriage return or an escape
// sequence in it would split the complaint or command the terminal.
TEST(CommandLine, ControlCharactersInAComplaintAreShownEscaped) {
  const EscapeCase cases[] = {
      {{"--scale", "2\n3"}, "zorbicle: --scale: '2\\n3' is not a whole number from 1 to 8\n"},
      {{"--scale=\r\n"}, "zorbicle: --scale: '\\r\\n' is not a whole number from 1 to 8\n"},
      {{"--skill", "\x1b[31mhard"},
       "zorbicle: --skill: '\\x1b[31mhard' is no skill (easy, normal or hard)\n"},
      {{"--computer", "2:\x1b]0;title\x07"},
       "zorbicle: --computer: '\\x1b]0;title\\x07' is no skill for player 2 (easy, normal or "
       "hard)\n"},
      {{"--bo\tgus"}, "zorbicle: unknown option '--bo\\tgus'; see 'zorbicle --help'\n"},
      {{"a\x7f\x01"
        "b"},
       "zorbicle: unexpected argument 'a\\x7f\\x01b'; see 'zorbicle --help'\n"},
      // Letters of any language are shown as typed.
      {{"--skill", "schwer\xc3\xa9"},
       "zorbicle: --skill: 'schwer\xc3\xa9' is no skill (easy, normal or hard)\n"},
  };
  for (const EscapeCase& c : cases) {
    SCOPED_TRACE(Joined(c.args));
    const CommandLine line = Parse(c.args);
    EXPECT_FALSE(line.run.has_value());
    EXPECT_EQ(line.status, 2);
    EXPECT_EQ(line.err, c.shown);
  }
}

TEST(CommandLine, HelpNamesEveryOptionOnOneScreen) {
  for (const auto& args : {std::initializer_list<const char*>{"--help"},
                           {"-h"},
                           {"--computer", "2", "--help", "--bogus"}}) {
    SCOPED_TRACE(Joined(args));
    const CommandLine line = Parse(args);
    EXPECT_FALSE(line.run.has_value());
    EXPECT_EQ(line.status, 0);
    EXPECT_EQ(line.err, "");
    EXPECT_TRUE(line.out.starts_with("Usage: zorbicle ")) << line.out;
    for (const char* option :
         {"--computer LIST", "--skill SKILL", "--scale N", "--fullscreen", "--sound",
          "--host [PORT]", "--join HOST[:PORT] CODE", "-h, --help", "-v, --version"}) {
      EXPECT_NE(line.out.find(option), std::string::npos) << option;
    }
    // Every key of the game, the steering keys and where to read more.
    for (const char* key :
         {"F2, F3, F4", "SPACE", "P pause", "F12", "F5-F8", "F11", "W A S D", "I J K L",
          "arrow keys", "keypad 8 4 5 6", "NUM LOCK", "M switches", "man zorbicle"}) {
      EXPECT_NE(line.out.find(key), std::string::npos) << key;
    }
    std::istringstream text(line.out);
    std::string row;
    int rows = 0;
    while (std::getline(text, row)) {
      ++rows;
      EXPECT_LE(row.size(), 80u) << row;
    }
    EXPECT_LE(rows, 30);
  }
}

TEST(CommandLine, VersionIsOneLine) {
  for (const char* option : {"--version", "-v"}) {
    SCOPED_TRACE(option);
    const CommandLine line = Parse({option});
    EXPECT_FALSE(line.run.has_value());
    EXPECT_EQ(line.status, 0);
    EXPECT_EQ(line.err, "");
    // "zorbicle MAJOR.MINOR.PATCH\n"
    ASSERT_TRUE(line.out.starts_with("zorbicle ") && line.out.ends_with("\n")) << line.out;
    const std::string version = line.out.substr(9, line.out.size() - 10);
    EXPECT_EQ(std::count(version.begin(), version.end(), '.'), 2) << version;
    EXPECT_EQ(version.find_first_not_of("0123456789."), std::string::npos) << version;
    EXPECT_TRUE(!version.starts_with(".") && !version.ends_with(".") &&
                version.find("..") == std::string::npos)
        << version;
    EXPECT_EQ(line.out, VersionLine() + "\n");
  }
}

}  // namespace
}  // namespace zorbicle::app

namespace zorbicle::app {
namespace {

TEST(CommandLine, NetworkPlay) {
  struct NetCase {
    std::initializer_list<const char*> args;
    std::optional<std::uint16_t> hostPort;
    const char* joinHost;
    std::uint16_t joinPort;
    std::uint32_t joinCode;
  };
  const NetCase cases[] = {
      {{"--host"}, kDefaultPort, "", 0, 0},
      {{"--host", "5000"}, 5000, "", 0, 0},
      {{"--host=65535"}, 65535, "", 0, 0},
      // The word after --host is its port only when it is a number.
      {{"--host", "--fullscreen"}, kDefaultPort, "", 0, 0},
      {{"--join", "example.org", "004711"}, std::nullopt, "example.org", kDefaultPort, 4711},
      {{"--join", "10.0.0.2:6000", "123456"}, std::nullopt, "10.0.0.2", 6000, 123456},
      {{"--join=localhost:1", "999999", "--seed", "3"}, std::nullopt, "localhost", 1, 999999},
  };
  for (const NetCase& c : cases) {
    SCOPED_TRACE(Joined(c.args));
    const CommandLine line = Parse(c.args);
    ASSERT_TRUE(line.run.has_value()) << line.err;
    EXPECT_EQ(line.run->hostPort, c.hostPort);
    EXPECT_EQ(line.run->joinHost, c.joinHost);
    EXPECT_EQ(line.run->joinPort, c.joinPort);
    EXPECT_EQ(line.run->joinCode, c.joinCode);
  }

  const BadCase bad[] = {
      {{"--host", "0"}, "--host: '0' is no port"},
      {{"--host", "65536"}, "'65536'"},
      {{"--host="}, "--host: '' is no port"},
      {{"--join"}, "--join needs HOST[:PORT] and CODE"},
      {{"--join", "example.org"}, "--join needs the join code"},
      {{"--join", "example.org", "12345"}, "'12345' is no join code"},
      {{"--join", "example.org", "12345a"}, "'12345a'"},
      {{"--join", ":5000", "123456"}, "the host's name or address is missing"},
      {{"--join", "example.org:x", "123456"}, "--join: 'x' is no port"},
      {{"--join", "::1", "123456"}, "'::1' is an IPv6 address"},
      {{"--join", "[fe80::1]:5000", "123456"}, "reaches IPv4 addresses only"},
      {{"--host", "--join", "a", "123456"}, "--host and --join cannot go together"},
      {{"--host", "--replay", "f"}, "--replay plays alone"},
  };
  for (const BadCase& c : bad) {
    SCOPED_TRACE(Joined(c.args));
    const CommandLine line = Parse(c.args);
    EXPECT_FALSE(line.run.has_value());
    EXPECT_EQ(line.status, kBadCommandLine);
    EXPECT_NE(line.err.find(c.said), std::string::npos) << line.err;
  }
}

}  // namespace
}  // namespace zorbicle::app
