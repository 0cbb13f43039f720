// Zorbicle: opens the window, loads the game into it and runs the 50 ms tick
// until the window is closed.
#include <exception>
#include <iostream>
#include <string>

#include "app/start_up.h"

int main(int, char**) {
  try {
    std::string error;
    zorbicle::app::StartedGame game = zorbicle::app::StartGame(error);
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
