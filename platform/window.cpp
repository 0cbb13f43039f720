#include "platform/window.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>

#include <algorithm>
#include <bitset>
#include <cstdio>
#include <cmath>
#include <sstream>
#include <string>

#include <cstring>
#include <vector>

namespace zorbicle::platform {

namespace {

// SDL quietly falls back to an invisible window when there is no display;
// the game would then run unseen. Those drivers count only when asked for.
constexpr const char* kNoDisplay =
    "no display found: start the game from a desktop session (DISPLAY or WAYLAND_DISPLAY)";

bool IsInvisibleDriver(const char* driver) {
  return driver != nullptr &&
         (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

}  // namespace

// Xlib's own handler ends the program on any protocol error. Most are
// harmless to the game: a request still in flight for a window that has just
// been closed (the message box) fails with BadWindow. Those pass silently;
// anything else is reported once per kind and the game plays on.
static int KeepPlayingOnXError(::Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow) return 0;
  static std::bitset<256> reported;
  if (!reported.test(error->error_code)) {
    reported.set(error->error_code);
    char text[128] = {};
    XGetErrorText(display, error->error_code, text, sizeof text);
    std::fprintf(stderr, "zorbicle: ignored an X error: %s (request %d)\n", text, error->request_code);
  }
  return 0;
}

// On X11 the desktop's text scale is the Xft.dpi resource; the window is
// scaled by whole pixels so that nothing blurs. Anything unreadable means 1.
int DesktopScale() {
  ::Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return 1;
  double dpi = 96.0;
  if (const char* resources = XResourceManagerString(display)) {
    std::istringstream lines(resources);
    std::string line;
    while (std::getline(lines, line)) {
      const std::string key = "Xft.dpi:";
      if (line.compare(0, key.size(), key) != 0) continue;
      try {
        dpi = std::stod(line.substr(key.size()));
      } catch (const std::exception&) {
        dpi = 96.0;
      }
    }
  }
  XCloseDisplay(display);
  return std::clamp(static_cast<int>(std::lround(dpi / 96.0)), 1, 8);
}

std::unique_ptr<Window> Window::Open(const std::string& title, int width, int height, int scale,
                                     std::string& error) {
  // The window surface is written directly: the cheapest way to put a small
  // software-drawn frame on the screen 20 times a second.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  const bool driverChosen = SDL_getenv("SDL_VIDEODRIVER") != nullptr;
  // Without a desktop session there is nothing to show a window on; asking
  // SDL would only add the display libraries' own complaints to ours.
  if (!driverChosen && SDL_getenv("DISPLAY") == nullptr && SDL_getenv("WAYLAND_DISPLAY") == nullptr) {
    error = kNoDisplay;
    return nullptr;
  }
  // Set before SDL starts, so that SDL's own handler passes errors on to it,
  // and it is still in place while SDL shuts its connections at exit.
  XSetErrorHandler(KeepPlayingOnXError);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  if (IsInvisibleDriver(SDL_GetCurrentVideoDriver()) && !driverChosen) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    error = kNoDisplay;
    return nullptr;
  }
  SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        width * scale, height * scale, SDL_WINDOW_HIDDEN);
  if (window == nullptr) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  return std::unique_ptr<Window>(new Window(window, scale));
}

Window::~Window() {
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::SetTitle(const std::string& title) { SDL_SetWindowTitle(window_, title.c_str()); }

void Window::SetIcons(std::span<const Image> icons) {
  if (icons.empty()) return;
  // SDL sets a single size; X11 desktops take them all through _NET_WM_ICON.
  const Image& largest = *std::max_element(icons.begin(), icons.end(), [](const Image& a, const Image& b) {
    return a.Width() < b.Width();
  });
  Image copy = largest;
  if (SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
          copy.Row(0), copy.Width(), copy.Height(), 32, copy.Width() * 4, SDL_PIXELFORMAT_ARGB8888)) {
    SDL_SetWindowIcon(window_, surface);
    SDL_FreeSurface(surface);
  }
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window_, &info) || info.subsystem != SDL_SYSWM_X11) return;
  std::vector<unsigned long> property;  // format 32 travels as longs
  for (const Image& icon : icons) {
    property.push_back(static_cast<unsigned long>(icon.Width()));
    property.push_back(static_cast<unsigned long>(icon.Height()));
    for (int y = 0; y < icon.Height(); ++y) property.insert(property.end(), icon.Row(y), icon.Row(y) + icon.Width());
  }
  Display* display = info.info.x11.display;
  XChangeProperty(display, info.info.x11.window, XInternAtom(display, "_NET_WM_ICON", False), XA_CARDINAL,
                  32, PropModeReplace, reinterpret_cast<unsigned char*>(property.data()),
                  static_cast<int>(property.size()));
  XFlush(display);
}

void Window::CentreOnScreen() {
  const int display = SDL_GetWindowDisplayIndex(window_);
  SDL_Rect screen;
  if (SDL_GetDisplayBounds(display < 0 ? 0 : display, &screen) != 0) return;
  int width = 0, height = 0;
  SDL_GetWindowSize(window_, &width, &height);
  int top = 0, left = 0, bottom = 0, right = 0;
  if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0) top = left = bottom = right = 0;
  const int outerWidth = width + left + right;
  const int outerHeight = height + top + bottom;
  // SDL places the inner area; the frame sits around it.
  const int outerLeft = screen.x + (screen.w - outerWidth) / 2;
  const int outerTop = screen.y + (screen.h - outerHeight) / 2;
  SDL_SetWindowPosition(window_, outerLeft + left, outerTop + top);
}

void Window::RestrictDecorations() {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window_, &info) || info.subsystem != SDL_SYSWM_X11) return;
  // Motif hints: the functions the window manager may offer for this window.
  struct {
    unsigned long flags, functions, decorations;
    long inputMode;
    unsigned long status;
  } hints{};
  constexpr unsigned long kHintsFunctions = 1UL << 0;
  constexpr unsigned long kHintsDecorations = 1UL << 1;
  constexpr unsigned long kFunctionMove = 1UL << 2;
  constexpr unsigned long kFunctionClose = 1UL << 5;
  constexpr unsigned long kDecorBorder = 1UL << 1, kDecorTitle = 1UL << 3, kDecorMenu = 1UL << 4;
  hints.flags = kHintsFunctions | kHintsDecorations;
  hints.functions = kFunctionMove | kFunctionClose;
  hints.decorations = kDecorBorder | kDecorTitle | kDecorMenu;
  Display* display = info.info.x11.display;
  const Atom property = XInternAtom(display, "_MOTIF_WM_HINTS", False);
  XChangeProperty(display, info.info.x11.window, property, property, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&hints), 5);
  XFlush(display);
}

void Window::Show() {
  SDL_ShowWindow(window_);
  // The window manager tells the frame's size once it has taken the window.
  SDL_PumpEvents();
  int top = 0, left = 0, bottom = 0, right = 0;
  if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) == 0 && top + left + bottom + right > 0) {
    CentreOnScreen();
  }
}

bool Window::HasFocus() const {
  return (SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

std::pair<int, int> Window::PixelSize() const {
  int width = 0, height = 0;
  SDL_GetWindowSizeInPixels(window_, &width, &height);
  return {width, height};
}

std::pair<int, int> Window::ToPixels(int x, int y) const {
  int width = 0, height = 0;
  SDL_GetWindowSize(window_, &width, &height);
  const auto [pixelWidth, pixelHeight] = PixelSize();
  if (width <= 0 || height <= 0) return {x, y};
  return {x * pixelWidth / width, y * pixelHeight / height};
}

void Window::Present(const Image& frame, std::span<const Rect> changed) {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr || changed.empty()) return;
  std::vector<SDL_Rect> rects;
  rects.reserve(changed.size());
  if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
  for (const Rect& dirty : changed) {
    const Rect area = Intersect(Intersect(dirty, frame.Bounds()), {0, 0, surface->w, surface->h});
    if (area.Empty()) continue;
    auto* target = static_cast<Uint8*>(surface->pixels) + area.y * surface->pitch +
                   area.x * surface->format->BytesPerPixel;
    SDL_ConvertPixels(area.w, area.h, SDL_PIXELFORMAT_ARGB8888, frame.Row(area.y) + area.x,
                      frame.Width() * 4, surface->format->format, target, surface->pitch);
    rects.push_back({area.x, area.y, area.w, area.h});
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  if (!rects.empty()) SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
}

}  // namespace zorbicle::platform
