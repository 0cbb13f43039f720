// Virtual-key codes, in decimal, of the keys the game knows.
#pragma once

namespace zorbicle::vk {

inline constexpr int kSpace = 32;
inline constexpr int kLeft = 37;
inline constexpr int kUp = 38;
inline constexpr int kRight = 39;
inline constexpr int kDown = 40;
inline constexpr int kA = 65;
inline constexpr int kD = 68;
inline constexpr int kI = 73;
inline constexpr int kJ = 74;
inline constexpr int kK = 75;
inline constexpr int kL = 76;
inline constexpr int kP = 80;
inline constexpr int kQ = 81;
inline constexpr int kS = 83;
inline constexpr int kW = 87;
inline constexpr int kX = 88;
inline constexpr int kZ = 90;
inline constexpr int kNumPad2 = 98;
inline constexpr int kNumPad4 = 100;
inline constexpr int kNumPad5 = 101;
inline constexpr int kNumPad6 = 102;
inline constexpr int kNumPad8 = 104;
inline constexpr int kF2 = 113;
inline constexpr int kF3 = 114;
inline constexpr int kF4 = 115;
inline constexpr int kF12 = 123;

}  // namespace zorbicle::vk
