// Zorbicle: opens the window, loads the game into it and runs the 50 ms tick
// until the window is closed.
#include <SDL.h>

#include <chrono>
#include <exception>
#include <iostream>
#include <string>

#include "display/layout.h"
#include "display/main_window.h"
#include "platform/beep.h"
#include "platform/event_loop.h"
#include "platform/gamepads.h"
#include "platform/window.h"

namespace {

int Run() {
  using namespace zorbicle;
  std::string error;
  auto window = platform::Window::Open("Zorbicle", display::kFormWidth, display::kFormHeight, error);
  if (window == nullptr) {
    std::cerr << "zorbicle: " << error << '\n';
    return 1;
  }
  auto form = display::MainWindow::Create(*window, window->Scale(), error);
  if (form == nullptr) {
    std::cerr << "zorbicle: " << error << '\n';
    return 1;
  }
  platform::StartGamepads();  // no pads at all is fine
  window->RestrictDecorations();
  window->Show();
  form->OnExposed();
  platform::RunEventLoop(*window, *form, std::chrono::milliseconds(50));
  platform::StopGamepads();
  platform::CloseBeep();
  return 0;
}

}  // namespace

int main(int, char**) {
  try {
    const int status = Run();
    SDL_Quit();
    return status;
  } catch (const std::exception& e) {
    std::cerr << "zorbicle: " << e.what() << '\n';
    return 1;
  }
}
