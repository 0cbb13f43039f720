// The settings file: what it may say, how a broken one is refused (one line,
// naming the line), and what is written reads back the same.
#include "app/settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace zorbicle::app {
namespace {

TEST(Settings, ALaptopPlayerFourOnTFGH) {
  std::string error;
  const Settings settings = ParseSettings(R"(
scale = 2
fullscreen = true
sound = true
[player2]
computer = "hard"
[player4]
keys = ["T", "F", "G", "H"]
skill = "easy"
)",
                                          error);
  ASSERT_EQ(error, "");
  EXPECT_EQ(settings.scale, 2);
  EXPECT_TRUE(settings.fullscreen);
  EXPECT_TRUE(settings.sound);
  EXPECT_EQ(settings.computer[1], Skill::kHard);
  EXPECT_FALSE(settings.computer[3]);
  EXPECT_EQ(settings.skill[3], Skill::kEasy);
  ASSERT_TRUE(settings.keys[3]);
  EXPECT_EQ(*settings.keys[3], (SteeringKeys{Letter('T'), Letter('F'), Letter('G'), Letter('H')}));
  EXPECT_FALSE(settings.keys[0]);
}

TEST(Settings, ABrokenFileIsRefusedWithItsLineAndTheDefaultsUsed) {
  const struct {
    const char* text;
    const char* says;
  } cases[] = {
      {"scale = 2\nscale = 3\n", "line 2"},
      {"scale = \"big\"\n", "line 1: scale is a whole number"},
      {"\n\nscale = 9\n", "line 3"},
      {"fullscreen = 1\n", "fullscreen is true or false"},
      {"colour = \"red\"\n", "unknown setting colour"},
      {"[player5]\nskill = \"hard\"\n", "unknown setting player5"},
      {"[player1]\nskill = \"superb\"\n", "line 2: player1.skill is easy, normal or hard"},
      {"[player1]\nkeys = [\"W\", \"A\", \"S\"]\n", "line 2: player1.keys is four keys"},
      {"[player1]\nkeys = [\"W\", \"A\", \"S\", \"Banana\"]\n", "no key called 'Banana'"},
      {"[player4]\nkeys = [\"W\", \"F\", \"G\", \"H\"]\n",
       "W is bound to player 1 and to player 4"},
      {"[player3]\nkeys = [\"T\", \"T\", \"G\", \"H\"]\n", "T is bound twice for player 3"},
      {"[player3]\nkeys = [\"P\", \"F\", \"G\", \"H\"]\n", "P pauses"},
      {"[player1\n", "line 1"},
      {"[player2]\npad = 0\n", "line 2: player2.pad is a pad's number, 1 to 4"},
      {"[player2]\npad = 5\n", "player2.pad is a pad's number"},
      {"[player2]\npad = \"first\"\n", "player2.pad is a pad's number"},
      {"[player1]\npad = 2\n[player3]\npad = 2\n",
       "line 4: pad 2 is chosen for player 1 and for player 3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    EXPECT_EQ(ParseSettings(c.text, error), Settings{});
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
}

TEST(Settings, WhatIsWrittenReadsBackTheSame) {
  Settings settings;
  settings.scale = 3;
  settings.sound = true;
  settings.keys[0] = SteeringKeys{Letter('Y'), Letter('G'), Letter('H'), Letter('U')};
  settings.keys[3] = SteeringKeys{KeyPosition::kHome, KeyPosition::kDelete, KeyPosition::kEnd,
                                  KeyPosition::kPageDown};
  settings.computer[2] = Skill::kEasy;
  settings.pad = {0, 1, 0, 2};
  settings.skill = {Skill::kHard, Skill::kNormal, Skill::kEasy, Skill::kHard};
  std::string error;
  EXPECT_EQ(ParseSettings(WriteSettings(settings), error), settings) << WriteSettings(settings);
  EXPECT_EQ(error, "");
}

TEST(Settings, SavedWholeAndLoadedBack) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("zorbicle-settings-" + std::to_string(getpid()));
  std::filesystem::remove_all(folder);
  const std::string path = (folder / "zorbicle" / "settings.toml").string();
  std::string error;
  EXPECT_EQ(LoadSettings(path, error), Settings{}) << "no file: the defaults";
  EXPECT_EQ(error, "");
  Settings settings;
  settings.fullscreen = true;
  settings.computer[1] = Skill::kHard;
  ASSERT_TRUE(SaveSettings(path, settings, error)) << error;
  EXPECT_FALSE(std::filesystem::exists(path + ".new"));
  EXPECT_EQ(LoadSettings(path, error), settings);

  setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
  EXPECT_EQ(SettingsPath(), path);
  setenv("XDG_CONFIG_HOME", "relative/is/ignored", 1);
  setenv("HOME", "/home/someone", 1);
  EXPECT_EQ(SettingsPath(), "/home/someone/.config/zorbicle/settings.toml");
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace zorbicle::app
