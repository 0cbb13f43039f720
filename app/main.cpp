// Zorbicle: opens the window, loads the game into it and runs the 50 ms tick
// until the window is closed.
#include <SDL.h>

#include <chrono>
#include <exception>
#include <future>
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
  // Fonts and pictures load on a second core while the window system starts.
  const int scale = platform::DesktopScale();
  auto content = std::async(std::launch::async, display::LoadWindowContent, scale);
  auto window = platform::Window::Open("Zorbicle", display::kFormWidth, display::kFormHeight, scale, error);
  if (window == nullptr) {
    std::cerr << "zorbicle: " << error << '\n';
    return 1;
  }
  auto form = display::MainWindow::Create(*window, content.get(), error);
  if (form == nullptr) {
    std::cerr << "zorbicle: " << error << '\n';
    return 1;
  }
  window->RestrictDecorations();
  window->Show();
  form->OnExposed();
  platform::StartGamepads();  // no pads at all is fine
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
