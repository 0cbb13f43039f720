// A warning message box with one OK button, modal over the game window. It
// returns when dismissed; the tick that shows it waits meanwhile.
#pragma once

#include <string>

#include "platform/window.h"

namespace zorbicle::platform {

// Where no box can be shown, the message goes to standard error instead.
void ShowWarning(const Window& parent, const std::string& title, const std::string& text);

}  // namespace zorbicle::platform
