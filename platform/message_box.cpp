#include "platform/message_box.h"

#include <SDL.h>

#include <iostream>

namespace zorbicle::platform {

void ShowWarning(const Window& parent, const std::string& title, const std::string& text) {
  const SDL_MessageBoxButtonData ok{SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT |
                                        SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT,
                                    0, "OK"};
  const SDL_MessageBoxData box{SDL_MESSAGEBOX_WARNING, parent.Handle(), title.c_str(), text.c_str(),
                               1, &ok, nullptr};
  int pressed = 0;
  if (SDL_ShowMessageBox(&box, &pressed) != 0) std::cerr << title << ' ' << text << '\n';
}

}  // namespace zorbicle::platform
