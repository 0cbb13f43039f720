// Zorbicle: opens the window, loads the game into it and runs the 50 ms tick
// until the window is closed.
#include <exception>
#include <iostream>
#include <string>

#include "app/options.h"
#include "app/start_up.h"

int main(int argc, char** argv) {
  const zorbicle::app::CommandLine commandLine = zorbicle::app::ParseCommandLine(argc, argv);
  std::cout << commandLine.out << std::flush;
  std::cerr << commandLine.err;
  if (!commandLine.run) return commandLine.status;

  try {
    std::string error;
    zorbicle::app::StartedGame game = zorbicle::app::StartGame(*commandLine.run, error);
    if (game.form == nullptr) {
      std::cerr << "zorbicle: " << error << '\n';
      return 1;
    }
    zorbicle::app::RunGame(game, *game.desktop);
  } catch (const std::exception& e) {
    std::cerr << "zorbicle: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
