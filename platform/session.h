// The one owner of SDL's parts the game uses: the font renderer, the video
// and its window, the pads and the audio behind the beep. Each is started
// here, and all are stopped in the reverse order when the session ends.
//
// Callers: the start-up, which begins a session before anything else and
// ends it last.
#pragma once

#include <memory>
#include <string>

#include "platform/window.h"

namespace zorbicle::platform {

struct WindowRequest {
  std::string title;
  int width = 0, height = 0;  // the inner area, in pixels at 96 dpi
  int scale = 1;              // device pixels to one of those pixels
};

class Session {
 public:
  Session();  // starts nothing yet: the fonts start with the first one opened
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Starts the video and opens the game's window, hidden. Null, with a
  // one-line reason in error, when there is no display to show it on.
  Window* OpenWindow(const WindowRequest& request, std::string& error);
  // Pads plugged in now and later arrive as events. No pads at all is fine.
  void StartPads();

  // The screensaver is held off only while this is on.
  void KeepScreenAwake(bool awake);

  Window* TheWindow() const { return window_.get(); }

 private:
  std::unique_ptr<Window> window_;
  bool pads_ = false;
  bool awake_ = false;
};

}  // namespace zorbicle::platform
