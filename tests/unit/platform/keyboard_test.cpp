// Virtual-key codes of the physical keys, the keypad following NUM LOCK.
#include "platform/keyboard.h"

#include <gtest/gtest.h>

namespace zorbicle::platform {
namespace {

struct KeyCase {
  SDL_Scancode scancode;
  int code;
};

// Keys whose code does not depend on NUM LOCK.
TEST(KeyCodeOf, GivesTheGamesCodesForTheKeysItUses) {
  const KeyCase keys[] = {
      {SDL_SCANCODE_A, 65},    {SDL_SCANCODE_D, 68},     {SDL_SCANCODE_I, 73},
      {SDL_SCANCODE_J, 74},    {SDL_SCANCODE_K, 75},     {SDL_SCANCODE_L, 76},
      {SDL_SCANCODE_P, 80},    {SDL_SCANCODE_Q, 81},     {SDL_SCANCODE_S, 83},
      {SDL_SCANCODE_W, 87},    {SDL_SCANCODE_X, 88},     {SDL_SCANCODE_Z, 90},
      {SDL_SCANCODE_F2, 113},  {SDL_SCANCODE_F3, 114},   {SDL_SCANCODE_F4, 115},
      {SDL_SCANCODE_F12, 123}, {SDL_SCANCODE_SPACE, 32}, {SDL_SCANCODE_LEFT, 37},
      {SDL_SCANCODE_UP, 38},   {SDL_SCANCODE_RIGHT, 39}, {SDL_SCANCODE_DOWN, 40},
      {SDL_SCANCODE_0, 48},    {SDL_SCANCODE_9, 57},     {SDL_SCANCODE_UNKNOWN, 0},
  };
  for (const KeyCase& key : keys) {
    for (const bool numLock : {false, true}) {
      EXPECT_EQ(KeyCodeOf(key.scancode, numLock), key.code)
          << SDL_GetScancodeName(key.scancode) << (numLock ? " with" : " without") << " NUM LOCK";
    }
  }
}

struct KeypadCase {
  SDL_Scancode scancode;
  int withNumLock;
  int withoutNumLock;
};

// With NUM LOCK on the keypad gives its digits, player 4's keys; off, 8/6/2/4
// are the arrows, player 3's, and 5 is a key nothing steers with.
TEST(KeyCodeOf, KeypadFollowsNumLock) {
  const KeypadCase keys[] = {
      {SDL_SCANCODE_KP_8, 104, 38}, {SDL_SCANCODE_KP_6, 102, 39}, {SDL_SCANCODE_KP_5, 101, 12},
      {SDL_SCANCODE_KP_2, 98, 40},  {SDL_SCANCODE_KP_4, 100, 37},
  };
  for (const KeypadCase& key : keys) {
    SCOPED_TRACE(SDL_GetScancodeName(key.scancode));
    EXPECT_EQ(KeyCodeOf(key.scancode, true), key.withNumLock);
    EXPECT_EQ(KeyCodeOf(key.scancode, false), key.withoutNumLock);
  }
}

}  // namespace
}  // namespace zorbicle::platform
