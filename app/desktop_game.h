// The game in its window: each tick's input handed to the main window, what
// comes back put on the screen, and the main window's requests to the desktop
// (the warning box, the beep, the keys' names) carried out by the platform.
//
// Callers: the start-up builds one and hands it to the event loop.
#pragma once

#include <memory>
#include <string>

#include "display/main_window.h"
#include "platform/event_loop.h"
#include "platform/keyboard.h"
#include "platform/session.h"

namespace zorbicle::app {

class DesktopGame final : public platform::LoopClient, public display::Desktop {
 public:
  DesktopGame(platform::Session& session, platform::Keyboard& keyboard)
      : session_(session), window_(*session.TheWindow()), keyboard_(keyboard) {}

  // The main window, once it is loaded.
  void Attach(display::MainWindow& form) { form_ = &form; }

  void OnTick(const TickInput& input) override;
  void OnExposed() override;

  InputState ShowWarning(const std::string& title, const std::string& text) override;
  void Beep() override;
  std::string KeyName(KeyPosition key) override;

 private:
  void PresentAll();
  // Points the window's drawing at the screen's own memory where it may be,
  // as it is now: handling events may have moved it.
  void Retarget();

  platform::Session& session_;
  platform::Window& window_;
  platform::Keyboard& keyboard_;
  display::MainWindow* form_ = nullptr;
};

}  // namespace zorbicle::app
