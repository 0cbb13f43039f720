// The system's fonts: families resolved by fontconfig to whatever is
// installed ("Verdana" becomes its nearest substitute) and rendered by
// SDL_ttf.
//
// Callers: the start-up, which hands OpenSystemFont to the window as its
// font opener; the message box.
#pragma once

#include <memory>
#include <string>

#include "platform/font.h"

namespace zorbicle::platform {

// Null, with a one-line reason in error, when no font at all can be opened.
// Safe to call from a thread of the game's own while the window opens.
std::unique_ptr<Font> OpenSystemFont(const FontRequest& request, std::string& error);

// The font renderer is started by the first font opened; this stops it once
// every font is closed. Called once, at exit.
void StopFonts();

}  // namespace zorbicle::platform
