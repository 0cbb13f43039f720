// The hidden message from the game's programmer: stored scrambled, armed by a
// gesture on the logo, shown by a three-key chord while no round runs.
#pragma once

#include <string>
#include <string_view>

namespace zorbicle::display {

inline constexpr std::string_view kHiddenMessageTitle = "Message from the programmer...";

// Every character one code below the one shown, so the text does not sit in
// the executable in the clear.
extern const std::string_view ScrambledMessage;

// Each character one code up.
std::string UnscrambleMessage(std::string_view scrambled);

// Button: 1 left, 2 right, 4 middle. Shift: 1 Shift, 2 Ctrl, 4 Alt. Only a
// right-button press with exactly Shift and Ctrl held arms the message.
bool ArmsHiddenMessage(int Button, int Shift);

struct ChordConditions {
  bool idle;        // no round running
  bool foreground;  // the game window is in front
  bool q, z, x;     // the three keys held at this tick
  bool armed;
};

bool HiddenMessageDue(const ChordConditions& c);

}  // namespace zorbicle::display
