// Zorbicle: opens the window, loads the game into it and runs the 50 ms tick
// until the window is closed.
#include <SDL.h>

#include <exception>
#include <iostream>
#include <string>

#include "display/start_up.h"

int main(int, char**) {
  int status = 0;
  try {
    std::string error;
    zorbicle::display::StartedGame game = zorbicle::display::StartGame(error);
    if (game.form == nullptr) {
      std::cerr << "zorbicle: " << error << '\n';
      status = 1;
    } else {
      zorbicle::display::RunGame(game, *game.form);
    }
  } catch (const std::exception& e) {
    std::cerr << "zorbicle: " << e.what() << '\n';
    status = 1;
  }
  SDL_Quit();
  return status;
}
