// The game in its window: each tick's input handed to the screen in front
// (the game played, or a recording played back), what comes back put on the
// screen, the warning box asked of the event loop, and the main window's
// requests to the desktop (the beep, the game's sounds, the keys' names)
// carried out by the platform.
//
// Callers: the start-up builds one and hands it to the event loop.
#pragma once

#include <memory>
#include <string>

#include "display/main_window.h"
#include "display/screen.h"
#include "platform/event_loop.h"
#include "platform/keyboard.h"
#include "platform/session.h"

namespace zorbicle::app {

class DesktopGame final : public platform::LoopClient, public display::Desktop {
 public:
  DesktopGame(platform::Session& session, platform::Keyboard& keyboard)
      : session_(session), window_(*session.TheWindow()), keyboard_(keyboard) {}

  // The main window once it is loaded, and the screen it shows.
  void Attach(display::MainWindow& form, display::Screen& screen) {
    form_ = &form;
    screen_ = &screen;
  }

  std::optional<platform::BoxRequest> OnTick(const TickInput& input) override;
  void OnBoxDismissed(const InputState& now) override;
  void OnExposed() override;

  void Beep() override;
  void Play(display::Sound sound) override;
  void Hum(bool on) override;
  std::string KeyName(KeyPosition key) override;
  void ShowPadPlayer(int pad, int player, Rgb colour) override;
  void Rumble(int pad) override;

 private:
  void PresentAll();
  void Put(const display::WindowUpdate& update);
  // Points the window's drawing at the screen's own memory where it may be,
  // as it is now: handling events may have moved it.
  void Retarget();

  platform::Session& session_;
  platform::Window& window_;
  platform::Keyboard& keyboard_;
  display::MainWindow* form_ = nullptr;
  display::Screen* screen_ = nullptr;
};

}  // namespace zorbicle::app
