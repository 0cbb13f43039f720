// Starting and running the game as main() does: the window opened, its
// content loaded and shown, then the 50 ms loop until the window is closed.
// Test drivers and benchmarks start the real game through the same calls.
#pragma once

#include <memory>
#include <string>

#include "display/main_window.h"
#include "platform/event_loop.h"
#include "platform/window.h"

namespace zorbicle::display {

struct StartedGame {
  std::unique_ptr<platform::Window> window;
  std::unique_ptr<MainWindow> form;
};

// Both null, with a one-line reason in error, when the game cannot start.
StartedGame StartGame(std::string& error);

// Ticks every 50 ms and hands events to client (the main window itself, or
// something wrapped around it) until the window is closed.
void RunGame(StartedGame& game, platform::LoopClient& client);

}  // namespace zorbicle::display
