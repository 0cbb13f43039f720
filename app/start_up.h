// Starting and running the game as main() does: SDL's parts started, the
// window opened while its fonts and pictures load, the main window loaded
// into it and shown, then the 50 ms loop until the window is closed. Test
// drivers and benchmarks start the real game through the same calls.
#pragma once

#include <memory>
#include <string>

#include "app/desktop_game.h"
#include "app/options.h"
#include "display/main_window.h"
#include "platform/event_loop.h"
#include "platform/keyboard.h"
#include "platform/session.h"

namespace zorbicle::app {

// Members end in the reverse order: the main window first, SDL's parts last.
struct StartedGame {
  std::unique_ptr<platform::Session> session;
  std::unique_ptr<platform::Keyboard> keyboard;
  std::unique_ptr<DesktopGame> desktop;
  std::unique_ptr<display::MainWindow> form;
};

// A game with no form, with a one-line reason in error, when it cannot start.
StartedGame StartGame(const Options& options, std::string& error);

// Ticks every 50 ms and hands each tick to client (the game's own
// DesktopGame, or something wrapped around it) until the window is closed.
void RunGame(StartedGame& game, platform::LoopClient& client);

}  // namespace zorbicle::app
