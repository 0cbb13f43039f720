// A warning message box with one OK button, kept above the game window and
// modal over it: the tick that shows it waits until it is dismissed.
//
// While the box is open the game window still repaints when uncovered, and
// closing it ends the game at once, as it does in any other state.
//
// Callers: the main window, from inside its tick.
#pragma once

#include <functional>
#include <string>

#include "platform/window.h"

namespace zorbicle::platform {

enum class BoxOutcome {
  kDismissed,   // OK, Return, Escape or the box's own close button
  kGameClosed,  // the game window was closed meanwhile; a quit is queued
  kNotShown,    // no box could be opened: the text went to standard error
};

BoxOutcome ShowWarning(Window& parent, const std::string& title, const std::string& text,
                       const std::function<void()>& repaintParent);

}  // namespace zorbicle::platform
