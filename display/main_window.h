// The game's main window: loads the layout, owns the game and its canvas,
// runs the 50 ms tick (the hidden-message test and the credits marquee around
// the game's own steps) and hands key-downs and logo clicks to their handlers.
//
// Callers: the app creates it once the platform window is open, then hands it
// to the event loop, which calls the LoopClient hooks.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "display/arena_image.h"
#include "display/window_painter.h"
#include "engine/game.h"
#include "platform/event_loop.h"
#include "platform/window.h"

namespace zorbicle::display {

// The slow part of loading: pictures decoded, fonts opened, every label's
// text rendered. It touches no window, so it can run while the window opens.
struct WindowContent {
  std::unique_ptr<ArenaImage> canvas;
  std::unique_ptr<WindowPainter> painter;  // null when no font could be opened
  std::vector<Image> icons;
  std::string error;
};
WindowContent LoadWindowContent(int scale);

class MainWindow final : public platform::LoopClient, private PolledInput {
 public:
  // Runs the load sequence with the loaded content. Null, with a one-line
  // reason in error, when the window's fonts could not be opened.
  static std::unique_ptr<MainWindow> Create(platform::Window& window, WindowContent content,
                                            std::string& error);

  void OnTick() override { Timer1_Timer(); }
  void OnKeyDown(int keyCode, int shift) override;
  void OnMouseDown(int button, int shift, int x, int y) override;
  void OnExposed() override;
  void OnPadTurn(int player, int direction) override;

 private:
  MainWindow(platform::Window& window, WindowContent content);

  void Form_Load();
  void Timer1_Timer();
  void CheckHiddenMessage();
  void ScrollCredits();
  void Form_KeyDown(int KeyCode, int Shift);
  void Picture1_KeyDown(int KeyCode, int Shift) { Form_KeyDown(KeyCode, Shift); }
  void Image1_MouseDown(int Button, int Shift, int X, int Y);

  // Copies what the game shows (caption, result, scores) into the window.
  void ShowGame();
  void Present();

  bool KeyIsDown(int keyNumber) const override;
  bool IsForeground() const override;

  platform::Window& window_;
  std::unique_ptr<ArenaImage> canvas_;
  std::unique_ptr<WindowPainter> painter_;
  Game game_;
  std::string caption_;
  std::string hiddenMessage_;
  bool hiddenMessageArmed_ = false;
};

}  // namespace zorbicle::display
