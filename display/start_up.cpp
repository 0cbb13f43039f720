#include "display/start_up.h"

#include <chrono>
#include <future>

#include "display/layout.h"
#include "platform/beep.h"
#include "platform/gamepads.h"
#include "platform/pictures.h"

namespace zorbicle::display {

StartedGame StartGame(std::string& error) {
  // Fonts and pictures load on a second core while the window system starts.
  const int scale = platform::DesktopScale();
  auto content = std::async(std::launch::async, [scale] {
    WindowContent loaded = LoadWindowContent(scale);
    platform::ReleaseThreadState();
    return loaded;
  });
  StartedGame game;
  auto window = platform::Window::Open("Zorbicle", kFormWidth, kFormHeight, scale, error);
  if (window == nullptr) return game;
  auto form = MainWindow::Create(*window, content.get(), error);
  if (form == nullptr) return game;
  window->RestrictDecorations();
  window->Show();
  form->OnExposed();
  platform::StartGamepads();  // no pads at all is fine
  game.window = std::move(window);
  game.form = std::move(form);
  return game;
}

void RunGame(StartedGame& game, platform::LoopClient& client) {
  platform::RunEventLoop(*game.window, client, std::chrono::milliseconds(50));
  platform::StopGamepads();
  platform::CloseBeep();
}

}  // namespace zorbicle::display
