#include "platform/message_box.h"

#include <SDL.h>

#include <algorithm>
#include <iostream>
#include <memory>
#include <vector>

#include "platform/ttf_fonts.h"
#include "platform/image.h"

namespace zorbicle::platform {

namespace {

constexpr int kTextWidth = 360;
constexpr int kMargin = 16;
constexpr int kIconSize = 32;
constexpr Rect kButtonSize{0, 0, 88, 26};
constexpr Argb kFace = MakeArgb(240, 240, 240);
constexpr Argb kInk = MakeArgb(0, 0, 0);

// The box's content, laid out once.
struct BoxLayout {
  std::vector<Image> lines;
  Image okLabel;
  int lineHeight = 0;
  Rect text;
  Rect button;
  int width = 0;
  int height = 0;
};

BoxLayout Lay(const Font& font, const std::string& text) {
  BoxLayout box;
  box.lineHeight = font.LineHeight();
  int widest = 0;
  for (const std::string& line : font.Wrap(text, kTextWidth)) {
    box.lines.push_back(font.Render(line));
    widest = std::max(widest, box.lines.back().Width());
  }
  box.okLabel = font.Render("OK");
  const int textHeight = static_cast<int>(box.lines.size()) * box.lineHeight;
  box.text = {kMargin * 2 + kIconSize, kMargin, widest, std::max(textHeight, kIconSize)};
  box.width = std::max(box.text.Right() + kMargin, kButtonSize.w + 2 * kMargin);
  box.button = {(box.width - kButtonSize.w) / 2, box.text.Bottom() + kMargin, kButtonSize.w, kButtonSize.h};
  box.height = box.button.Bottom() + kMargin;
  return box;
}

// A yellow warning triangle with an exclamation mark.
void DrawWarningIcon(Image& image, int left, int top) {
  for (int y = 0; y < kIconSize; ++y) {
    const int half = (y * kIconSize / 2) / kIconSize + 1;
    const int centre = left + kIconSize / 2;
    image.Fill({centre - half, top + y, 2 * half, 1}, MakeArgb(90, 70, 0));
    if (half > 1 && y < kIconSize - 1) image.Fill({centre - half + 1, top + y, 2 * half - 2, 1}, MakeArgb(250, 200, 30));
  }
  const int centre = left + kIconSize / 2;
  image.Fill({centre - 2, top + 10, 4, 12}, kInk);
  image.Fill({centre - 2, top + 25, 4, 4}, kInk);
}

void Draw(Image& image, const BoxLayout& box, bool focused) {
  image.Fill(image.Bounds(), kFace);
  DrawWarningIcon(image, kMargin, kMargin);
  int y = box.text.y;
  for (const Image& line : box.lines) {
    image.BlendMask(line, box.text.x, y, image.Bounds(), kInk);
    y += box.lineHeight;
  }
  const Rect& b = box.button;
  image.Fill(b, focused ? MakeArgb(0, 120, 215) : MakeArgb(160, 160, 160));
  image.Fill({b.x + 1, b.y + 1, b.w - 2, b.h - 2}, MakeArgb(225, 225, 225));
  image.BlendMask(box.okLabel, b.x + (b.w - box.okLabel.Width()) / 2,
                  b.y + (b.h - box.okLabel.Height()) / 2, image.Bounds(), kInk);
}

void Present(SDL_Window* window, const Image& image) {
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (surface == nullptr) return;
  if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
  SDL_ConvertPixels(image.Width(), image.Height(), SDL_PIXELFORMAT_ARGB8888, image.Row(0),
                    image.Width() * 4, surface->format->format, surface->pixels, surface->pitch);
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  SDL_UpdateWindowSurface(window);
}

bool IsDismissKey(SDL_Keycode key) {
  return key == SDLK_RETURN || key == SDLK_KP_ENTER || key == SDLK_ESCAPE || key == SDLK_SPACE;
}

bool IsPadArrivalOrDeparture(Uint32 type) {
  return type == SDL_CONTROLLERDEVICEADDED || type == SDL_CONTROLLERDEVICEREMOVED;
}

struct WindowDeleter {
  void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
};

}  // namespace

BoxOutcome ShowWarning(Window& parent, const std::string& title, const std::string& text,
                       const std::function<void()>& repaintParent) {
  std::string error;
  auto font = OpenSystemFont({"sans-serif", 13, false, 0}, error);
  if (font == nullptr) {
    std::cerr << title << '\n' << text << '\n';
    return BoxOutcome::NotShown;
  }
  const BoxLayout layout = Lay(*font, text);

  int parentX = 0, parentY = 0, parentW = 0, parentH = 0;
  SDL_GetWindowPosition(parent.Handle(), &parentX, &parentY);
  SDL_GetWindowSize(parent.Handle(), &parentW, &parentH);
  std::unique_ptr<SDL_Window, WindowDeleter> box(SDL_CreateWindow(
      title.c_str(), parentX + (parentW - layout.width) / 2, parentY + (parentH - layout.height) / 2,
      layout.width, layout.height, SDL_WINDOW_HIDDEN | SDL_WINDOW_ALWAYS_ON_TOP | SDL_WINDOW_SKIP_TASKBAR));
  if (box == nullptr) {
    std::cerr << title << '\n' << text << '\n';
    return BoxOutcome::NotShown;
  }
  SDL_SetWindowModalFor(box.get(), parent.Handle());
  SDL_ShowWindow(box.get());
  SDL_RaiseWindow(box.get());

  Image image(layout.width, layout.height);
  Draw(image, layout, true);
  Present(box.get(), image);
  const Uint32 boxId = SDL_GetWindowID(box.get());
  const Uint32 parentId = SDL_GetWindowID(parent.Handle());

  // The box's own loop: input to the game window is held off until it is
  // dismissed, but the game window is still repainted and can still be closed.
  // Like a button on any desktop, OK acts when its key is let go, and only a
  // key pressed into the box counts: its release then stays in the box too.
  // Pads that come or go meanwhile are passed on to the game afterwards.
  std::vector<SDL_Event> padsComingAndGoing;
  const auto outcome = [&](BoxOutcome result) {
    for (SDL_Event& pad : padsComingAndGoing) SDL_PushEvent(&pad);
    return result;
  };
  std::vector<SDL_Keycode> pressedInBox;
  for (;;) {
    SDL_Event event;
    if (SDL_WaitEvent(&event) == 0) continue;
    if (IsPadArrivalOrDeparture(event.type)) {
      padsComingAndGoing.push_back(event);
      continue;
    }
    switch (event.type) {
      case SDL_QUIT:
        SDL_PushEvent(&event);
        return outcome(BoxOutcome::GameClosed);
      case SDL_WINDOWEVENT:
        if (event.window.windowID == parentId) {
          if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
            return outcome(BoxOutcome::GameClosed);
          }
          if (event.window.event == SDL_WINDOWEVENT_EXPOSED) repaintParent();
          // A click on the game window brings the box back to the front.
          if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) SDL_RaiseWindow(box.get());
        } else if (event.window.windowID == boxId) {
          if (event.window.event == SDL_WINDOWEVENT_CLOSE) return outcome(BoxOutcome::Dismissed);
          if (event.window.event == SDL_WINDOWEVENT_EXPOSED) Present(box.get(), image);
        }
        break;
      case SDL_KEYDOWN:
        if (event.key.windowID == boxId && IsDismissKey(event.key.keysym.sym) && event.key.repeat == 0) {
          pressedInBox.push_back(event.key.keysym.sym);
        }
        break;
      case SDL_KEYUP:
        if (event.key.windowID == boxId &&
            std::find(pressedInBox.begin(), pressedInBox.end(), event.key.keysym.sym) != pressedInBox.end()) {
          return outcome(BoxOutcome::Dismissed);
        }
        break;
      case SDL_MOUSEBUTTONUP:
        if (event.button.windowID == boxId && event.button.button == SDL_BUTTON_LEFT) {
          const Rect& b = layout.button;
          if (event.button.x >= b.x && event.button.x < b.Right() && event.button.y >= b.y &&
              event.button.y < b.Bottom()) {
            return outcome(BoxOutcome::Dismissed);
          }
        }
        break;
      default:
        break;
    }
  }
}

}  // namespace zorbicle::platform
