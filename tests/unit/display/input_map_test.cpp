// The input map: keys by their place become the game's key codes (the keypad
// following NUM LOCK), the window's own keys become its commands, and pads
// become players' turns, all without a display.
#include "display/input_map.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

#include "engine/keys.h"

namespace zorbicle::display {
namespace {

using K = KeyPosition;

KeyEvent Down(K key, int shift = 0, bool repeat = false, bool numLock = true) {
  return {key, true, repeat, shift, numLock};
}

std::vector<GameInput> Translate(InputMap& map, const InputEvent& event) {
  std::vector<GameInput> out;
  map.Translate(event, out);
  return out;
}

struct KeyCase {
  K key;
  int code;
};

// Keys whose code does not depend on NUM LOCK: the ones the game uses and a
// few beside them.
TEST(InputMapKeys, GivesTheGamesCodesForTheKeysItUses) {
  const KeyCase keys[] = {
      {Letter('A'), 65},   {Letter('D'), 68}, {Letter('I'), 73},
      {Letter('J'), 74},   {Letter('K'), 75}, {Letter('L'), 76},
      {Letter('P'), 80},   {Letter('Q'), 81}, {Letter('S'), 83},
      {Letter('W'), 87},   {Letter('X'), 88}, {Letter('Z'), 90},
      {K::kF2, 113},       {K::kF3, 114},     {K::kF4, 115},
      {K::kF5, 116},       {K::kF11, 122},    {K::kF12, 123},
      {K::kSpace, 32},     {K::kLeft, 37},    {K::kUp, 38},
      {K::kRight, 39},     {K::kDown, 40},    {K::k0, 48},
      {K::k1, 49},         {K::kReturn, 13},  {K::kEscape, 27},
      {K::kLeftShift, 16}, {K::kNone, 0},     {static_cast<K>(300), 0},
  };
  for (const KeyCase& key : keys) {
    for (const bool numLock : {false, true}) {
      EXPECT_EQ(InputMap::KeyCodeOf(key.key, numLock), key.code)
          << "key at " << static_cast<int>(key.key) << (numLock ? " with" : " without")
          << " NUM LOCK";
    }
  }
}

// With NUM LOCK on the keypad gives its digits, player 4's keys; off, 8/6/2/4
// are the arrows, player 3's, and 5 is a key nothing steers with.
TEST(InputMapKeys, KeypadFollowsNumLock) {
  const struct {
    K key;
    int withNumLock, withoutNumLock;
  } keys[] = {
      {K::kKeypad8, 104, 38}, {K::kKeypad6, 102, 39}, {K::kKeypad5, 101, 12},
      {K::kKeypad2, 98, 40},  {K::kKeypad4, 100, 37},
  };
  for (const auto& key : keys) {
    SCOPED_TRACE(static_cast<int>(key.key));
    EXPECT_EQ(InputMap::KeyCodeOf(key.key, true), key.withNumLock);
    EXPECT_EQ(InputMap::KeyCodeOf(key.key, false), key.withoutNumLock);
  }
}

TEST(InputMapKeys, EveryKeyDownReachesTheGameWithItsModifiersAndReleasesDoNot) {
  InputMap map;
  EXPECT_EQ(Translate(map, Down(Letter('W'), kShiftBit | kCtrlBit)),
            (std::vector<GameInput>{KeyDownInput{vk::kW, kShiftBit | kCtrlBit}}));
  EXPECT_EQ(Translate(map, Down(Letter('W'), 0, true)),
            (std::vector<GameInput>{KeyDownInput{vk::kW, 0}}))
      << "an auto-repeat is a further key-down";
  EXPECT_EQ(Translate(map, Down(K::kKeypad8, 0, false, false)),
            (std::vector<GameInput>{KeyDownInput{vk::kUp, 0}}))
      << "the keypad's meaning is the one it had when pressed";
  EXPECT_EQ(Translate(map, KeyEvent{Letter('W'), false, false, 0, true}), std::vector<GameInput>{});
  EXPECT_EQ(Translate(map, FocusEvent{false}), std::vector<GameInput>{});
}

// The window's own keys act once per press and still reach the game.
TEST(InputMapKeys, WindowKeysGiveTheirCommandsOncePerPress) {
  InputMap map;
  const struct {
    KeyEvent key;
    std::vector<GameInput> inputs;
  } cases[] = {
      {Down(K::kF11), {KeyDownInput{122, 0}, WindowCommand::kToggleFullscreen}},
      {Down(K::kF11, 0, true), {KeyDownInput{122, 0}}},
      {Down(K::kReturn, kAltBit), {KeyDownInput{13, kAltBit}, WindowCommand::kToggleFullscreen}},
      {Down(K::kKeypadEnter, kAltBit),
       {KeyDownInput{13, kAltBit}, WindowCommand::kToggleFullscreen}},
      {Down(K::kReturn), {KeyDownInput{13, 0}}},
      {Down(K::kF5), {KeyDownInput{116, 0}, WindowCommand::kToggleComputer1}},
      {Down(K::kF6), {KeyDownInput{117, 0}, WindowCommand::kToggleComputer2}},
      {Down(K::kF7), {KeyDownInput{118, 0}, WindowCommand::kToggleComputer3}},
      {Down(K::kF8), {KeyDownInput{119, 0}, WindowCommand::kToggleComputer4}},
      {Down(K::kF8, 0, true), {KeyDownInput{119, 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.key.key));
    EXPECT_EQ(Translate(map, c.key), c.inputs);
  }
}

TEST(InputMapKeys, HeldKeysAreHeldByTheirCodeAtTheTicksNumLock) {
  InputMap map;
  InputState now;
  now.held.set(static_cast<std::size_t>(K::kF2));
  now.held.set(static_cast<std::size_t>(K::kKeypad8));
  now.numLock = false;
  HeldKeyCodes held = map.HeldCodes(now);
  EXPECT_TRUE(held.test(vk::kF2));
  EXPECT_TRUE(held.test(vk::kUp));
  EXPECT_FALSE(held.test(vk::kNumPad8));
  EXPECT_EQ(held.count(), 2u);
  now.numLock = true;
  held = map.HeldCodes(now);
  EXPECT_TRUE(held.test(vk::kNumPad8));
  EXPECT_FALSE(held.test(vk::kUp));
}

PadEvent Pad(PadEvent::Kind kind, int pad, PadButton button = PadButton::kOther) {
  PadEvent event;
  event.kind = kind;
  event.pad = pad;
  event.button = button;
  return event;
}

PadEvent Stick(int pad, int x, int y) {
  PadEvent event;
  event.kind = PadEvent::Kind::kStick;
  event.pad = pad;
  event.stickX = x;
  event.stickY = y;
  return event;
}

// Pads by the platform's numbers for them, which need not be 1, 2, 3 ...
TEST(InputMapPads, PadsTakeTheLowestFreePlayerAndOnlyTheirTurnsAndButtonsCount) {
  InputMap map;
  for (const int pad : {7, 3, 9, 12, 20}) Translate(map, Pad(PadEvent::Kind::kAdded, pad));
  EXPECT_EQ(map.PlayerOfPad(7), 1);
  EXPECT_EQ(map.PlayerOfPad(3), 2);
  EXPECT_EQ(map.PlayerOfPad(12), 4);
  EXPECT_EQ(map.PlayerOfPad(20), 0) << "a fifth pad waits";

  EXPECT_EQ(Translate(map, Pad(PadEvent::Kind::kButtonDown, 3, PadButton::kDpadLeft)),
            (std::vector<GameInput>{InputMap::TurnOf(2, kLeft)}));
  EXPECT_EQ(Translate(map, Pad(PadEvent::Kind::kButtonDown, 20, PadButton::kDpadLeft)),
            std::vector<GameInput>{});
  EXPECT_EQ(Translate(map, Pad(PadEvent::Kind::kButtonDown, 3, PadButton::kStart)),
            std::vector<GameInput>{})
      << "Start is held, not pressed";

  InputState now;
  now.pads = {{20, true, true}};
  EXPECT_FALSE(map.HeldCodes(now).any()) << "a waiting pad holds nothing down";
  now.pads = {{9, true, false}};
  EXPECT_TRUE(map.HeldCodes(now).test(vk::kSpace));
  EXPECT_FALSE(map.HeldCodes(now).test(vk::kP));

  Translate(map, Pad(PadEvent::Kind::kRemoved, 3));
  EXPECT_EQ(map.PlayerOfPad(20), 2) << "the waiting pad takes the freed player";
  EXPECT_EQ(map.PlayerOfPad(3), 0);
}

// Pads numbered as they arrive, each steering the player chosen for its
// number, any other the lowest player free and chosen for no pad.
TEST(InputMapPads, ChosenPadsSteerTheirPlayersAndTheOthersKeepOutOfTheirWay) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> choices;  // (player, pad number)
    std::vector<int> arrivals;                 // a pad's id plugged in; minus: unplugged
    std::vector<std::pair<int, int>> players;  // (pad id, its player) after them
  };
  const Case cases[] = {
      {"no choice: the order of arrival, as ever", {}, {10, 11}, {{10, 1}, {11, 2}}},
      {"a single pad chosen for player 4", {{4, 1}}, {10}, {{10, 4}}},
      {"the first pad skips the player chosen for the second",
       {{1, 2}},
       {10, 11},
       {{10, 2}, {11, 1}}},
      {"a chosen pad's player waits for it while it is away, and it gets it back",
       {{2, 1}},
       {10, 11, -10, 12},
       {{11, 1}, {12, 2}}},
      {"a pad keeps its number when an earlier one leaves",
       {{3, 2}},
       {10, 11, 12, -10, 13},
       {{11, 3}, {12, 2}, {13, 1}}},
      {"every player chosen: a fifth pad waits, even for a player whose pad is away",
       {{1, 4}, {2, 3}, {3, 2}, {4, 1}},
       {10, 11, 12, 13, 14, -12},
       {{10, 4}, {11, 3}, {13, 1}, {14, 0}}},
      {"... and the pad plugged in next takes the freed number and its player",
       {{1, 4}, {2, 3}, {3, 2}, {4, 1}},
       {10, 11, 12, 13, 14, -12, 15},
       {{14, 0}, {15, 2}}},
      {"a choice of none is no choice", {{1, 2}, {1, 0}}, {10, 11}, {{10, 1}, {11, 2}}},
      {"a pad chosen again for another player leaves the first",
       {{1, 1}, {3, 1}},
       {10, 11},
       {{10, 3}, {11, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    InputMap map;
    for (const auto& [player, pad] : c.choices) map.ChoosePad(player, pad);
    for (const int id : c.arrivals)
      Translate(map, Pad(id > 0 ? PadEvent::Kind::kAdded : PadEvent::Kind::kRemoved, std::abs(id)));
    for (const auto& [pad, player] : c.players)
      EXPECT_EQ(map.PlayerOfPad(pad), player) << "pad " << pad;
  }
}

// What the pads' lights are told: each pad's player when it comes, waiting
// or not, and as it changes; a pad that leaves not at all.
TEST(InputMapPads, EachChangeOfAPadsPlayerIsToldOnce) {
  using Change = InputMap::PadPlayer;
  InputMap map;
  for (const int pad : {10, 11, 12, 13, 14}) Translate(map, Pad(PadEvent::Kind::kAdded, pad));
  EXPECT_EQ(map.TakePlayerChanges(),
            (std::vector<Change>{{10, 1}, {11, 2}, {12, 3}, {13, 4}, {14, 0}}))
      << "the fifth pad waits from the start: its lights are put out";
  EXPECT_EQ(map.TakePlayerChanges(), std::vector<Change>{});
  Translate(map, Pad(PadEvent::Kind::kRemoved, 11));
  EXPECT_EQ(map.TakePlayerChanges(), (std::vector<Change>{{14, 2}}));
  Translate(map, Pad(PadEvent::Kind::kAdded, 15));
  EXPECT_EQ(map.TakePlayerChanges(), (std::vector<Change>{{15, 0}})) << "pad 15, number 2, waits";
  // Choosing anew moves the players round: pad 14 is number 5 and waits.
  map.ChoosePad(1, 2);
  EXPECT_EQ(map.TakePlayerChanges(), (std::vector<Change>{{10, 2}, {14, 0}, {15, 1}}));
  EXPECT_EQ(map.PadOfPlayer(1), 15);
  EXPECT_EQ(map.PadOfPlayer(2), 10);
  EXPECT_EQ(map.PadOfPlayer(4), 13);
  Translate(map, Pad(PadEvent::Kind::kRemoved, 13));
  EXPECT_EQ(map.PadOfPlayer(4), 14) << "the waiting pad takes the player freed";
  Translate(map, Pad(PadEvent::Kind::kRemoved, 14));
  EXPECT_EQ(map.PadOfPlayer(4), std::nullopt);
  EXPECT_EQ(map.PadOfPlayer(0), std::nullopt) << "a waiting pad steers no player 0";
  EXPECT_EQ(map.TakePlayerChanges(), std::vector<Change>{}) << "pads gone are told nothing";
  // Pad 14 showed player 4 when it left; back under the platform's same
  // number after pad 13 took player 4, it waits, and its lights must say so.
  Translate(map, Pad(PadEvent::Kind::kAdded, 13));
  Translate(map, Pad(PadEvent::Kind::kAdded, 14));
  EXPECT_EQ(map.TakePlayerChanges(), (std::vector<Change>{{13, 4}, {14, 0}}));
  // Gone and back between two looks, with its player taken meanwhile.
  Translate(map, Pad(PadEvent::Kind::kRemoved, 10));
  Translate(map, Pad(PadEvent::Kind::kAdded, 10));
  EXPECT_EQ(map.TakePlayerChanges(), (std::vector<Change>{{14, 2}, {10, 0}}));
}

TEST(InputMapPads, TheLeftStickAsksOncePerPushByItsStrongerAxis) {
  InputMap map;
  Translate(map, Pad(PadEvent::Kind::kAdded, 5));
  const std::vector<GameInput> none;
  EXPECT_EQ(Translate(map, Stick(5, 17000, 0)),
            (std::vector<GameInput>{InputMap::TurnOf(1, kRight)}));
  EXPECT_EQ(Translate(map, Stick(5, 30000, 20000)), none);
  EXPECT_EQ(Translate(map, Stick(5, 12000, 0)), none) << "easing off is the same push";
  EXPECT_EQ(Translate(map, Stick(5, 0, 0)), none);
  EXPECT_EQ(Translate(map, Stick(5, -20000, -32768)),
            (std::vector<GameInput>{InputMap::TurnOf(1, kUp)}));
  EXPECT_EQ(Translate(map, Stick(5, 0, 0)), none);
  EXPECT_EQ(Translate(map, Stick(5, 15000, 0)), none) << "inside the dead zone";
}

}  // namespace
}  // namespace zorbicle::display
