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
#include "display/net_screen.h"
#include "display/screen.h"
#include "engine/match.h"
#include "engine/recording.h"
#include "platform/event_loop.h"
#include "platform/keyboard.h"
#include "platform/session.h"

namespace zorbicle::app {

// Members end in the reverse order: the screen and the main window first,
// SDL's parts last.
struct StartedGame {
  std::unique_ptr<platform::Session> session;
  std::unique_ptr<platform::Keyboard> keyboard;
  std::unique_ptr<DesktopGame> desktop;
  std::unique_ptr<display::MainWindow> form;
  std::unique_ptr<display::Screen> screen;
};

// What the window is to show beyond the options: a recording to play back
// instead of a game, and who hears of every tick of the match.
struct StartExtras {
  std::optional<MatchSetup> setup;  // SetupOf(options) when not given
  std::optional<recording::Recording> replay;
  TickListener listener;
  // Steering keys other than the usual ones, by player.
  std::array<std::optional<std::array<KeyPosition, 4>>, kMaxPlayers> keys;
  // The pad (by the order pads are plugged in, 0: none chosen) of each player.
  std::array<int, kMaxPlayers> pads{};
  // A game over the network: its session, its link and what it tells.
  std::optional<net::Session> session;
  display::PacketLink* link = nullptr;
  display::NetHooks netHooks;
};

// How the command line sets up a match: the seed given or a new one.
MatchSetup SetupOf(const Options& options);

// A game with no form, with a one-line reason in error, when it cannot start.
StartedGame StartGame(const Options& options, std::string& error, StartExtras extras = {});

// Ticks every 50 ms and hands each tick to client (the game's own
// DesktopGame, or something wrapped around it) until the window is closed.
void RunGame(StartedGame& game, platform::LoopClient& client);

}  // namespace zorbicle::app
