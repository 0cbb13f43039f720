// The game's one window on the screen, drawn in software: the game composes
// the whole window into an Image and hands the changed parts to Present().
//
// Callers: the app opens it once at start; the main window sets its title and
// presents after every tick and whenever the window is exposed.
#pragma once

#include <SDL.h>

#include <memory>
#include <span>
#include <string>
#include <utility>

#include "platform/image.h"

namespace zorbicle::platform {

// The whole number of device pixels to one 96-dpi pixel that the desktop
// asks for: 1 on an ordinary screen, 2 on an X11 desktop whose Xft.dpi is
// 192. Asks the display server directly, so it can be known before SDL starts.
int DesktopScale();

class Window {
 public:
  // Starts SDL's video and opens a hidden, fixed-size window whose inner
  // area measures width x height pixels at 96 dpi, times scale. Null, with a
  // one-line reason in error, when there is no display.
  static std::unique_ptr<Window> Open(const std::string& title, int width, int height, int scale,
                                      std::string& error);

  int Scale() const { return scale_; }
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  void SetTitle(const std::string& title);
  // The window's icon in several sizes; the desktop picks the one it needs.
  void SetIcons(std::span<const Image> icons);
  // Centres the window, frame and caption bar included, on its screen. A
  // window larger than the screen overhangs both sides equally.
  void CentreOnScreen();
  // Asks the window manager for no minimise and no maximise button.
  void RestrictDecorations();
  // Shows the window, and centres it again once the frame's size is known.
  void Show();

  // True while this window has the keyboard focus: the game's foreground test.
  bool HasFocus() const;

  // The drawable's size in device pixels: the window's size times its scale.
  std::pair<int, int> PixelSize() const;
  // A position in SDL's window units as device pixels of the drawable.
  std::pair<int, int> ToPixels(int x, int y) const;

  // Copies the parts of frame inside the changed areas onto the screen.
  void Present(const Image& frame, std::span<const Rect> changed);

  SDL_Window* Handle() const { return window_; }

 private:
  Window(SDL_Window* window, int scale) : window_(window), scale_(scale) {}
  SDL_Window* window_;
  int scale_;
};

}  // namespace zorbicle::platform
