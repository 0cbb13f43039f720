#include "platform/message_box.h"

#include <SDL.h>

#include <algorithm>
#include <iostream>
#include <memory>
#include <utility>
#include <vector>

#include "platform/image.h"
#include "platform/presenter.h"
#include "platform/ttf_fonts.h"

namespace zorbicle::platform {

namespace {

constexpr int kTextWidth = 360;
constexpr int kMargin = 16;
constexpr int kIconSize = 32;
constexpr Rect kButtonSize{0, 0, 88, 26};
constexpr int kFontSize = 13;
constexpr Argb kFace = MakeArgb(240, 240, 240);
constexpr Argb kInk = MakeArgb(0, 0, 0);

// The box's content, laid out once, in device pixels at the game's scale.
struct BoxLayout {
  int scale = 1;
  std::vector<Image> lines;
  Image okLabel;
  int lineHeight = 0;
  Rect text;
  Rect button;
  int width = 0;
  int height = 0;
};

BoxLayout Lay(const Font& font, const std::string& text, int scale) {
  BoxLayout box;
  box.scale = scale;
  box.lineHeight = font.LineHeight();
  int widest = 0;
  for (const std::string& line : font.Wrap(text, kTextWidth * scale)) {
    box.lines.push_back(font.Render(line));
    widest = std::max(widest, box.lines.back().Width());
  }
  box.okLabel = font.Render("OK");
  const int margin = kMargin * scale;
  const int textHeight = static_cast<int>(box.lines.size()) * box.lineHeight;
  box.text = {margin * 2 + kIconSize * scale, margin, widest,
              std::max(textHeight, kIconSize * scale)};
  const int buttonWidth = kButtonSize.w * scale;
  box.width = std::max(box.text.Right() + margin, buttonWidth + 2 * margin);
  box.button = {(box.width - buttonWidth) / 2, box.text.Bottom() + margin, buttonWidth,
                kButtonSize.h * scale};
  box.height = box.button.Bottom() + margin;
  return box;
}

// A yellow warning triangle with an exclamation mark, kIconSize pixels high.
Image WarningIcon() {
  Image icon(kIconSize, kIconSize, kFace);
  for (int y = 0; y < kIconSize; ++y) {
    const int half = (y * kIconSize / 2) / kIconSize + 1;
    const int centre = kIconSize / 2;
    icon.Fill({centre - half, y, 2 * half, 1}, MakeArgb(90, 70, 0));
    if (half > 1 && y < kIconSize - 1) {
      icon.Fill({centre - half + 1, y, 2 * half - 2, 1}, MakeArgb(250, 200, 30));
    }
  }
  const int centre = kIconSize / 2;
  icon.Fill({centre - 2, 10, 4, 12}, kInk);
  icon.Fill({centre - 2, 25, 4, 4}, kInk);
  return icon;
}

void Draw(Image& image, const BoxLayout& box, bool focused) {
  const int s = box.scale;
  image.Fill(image.Bounds(), kFace);
  image.Blit(WarningIcon(), kMargin * s, kMargin * s, image.Bounds(), s);
  int y = box.text.y;
  for (const Image& line : box.lines) {
    image.BlendMask(line, box.text.x, y, image.Bounds(), kInk);
    y += box.lineHeight;
  }
  const Rect& b = box.button;
  image.Fill(b, focused ? MakeArgb(0, 120, 215) : MakeArgb(160, 160, 160));
  image.Fill({b.x + s, b.y + s, b.w - 2 * s, b.h - 2 * s}, MakeArgb(225, 225, 225));
  image.BlendMask(box.okLabel, b.x + (b.w - box.okLabel.Width()) / 2,
                  b.y + (b.h - box.okLabel.Height()) / 2, image.Bounds(), kInk);
}

bool IsDismissKey(SDL_Keycode key) {
  return key == SDLK_RETURN || key == SDLK_KP_ENTER || key == SDLK_ESCAPE || key == SDLK_SPACE;
}

struct WindowDeleter {
  void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
};

bool Inside(const Rect& r, std::pair<int, int> p) {
  return p.first >= r.x && p.first < r.Right() && p.second >= r.y && p.second < r.Bottom();
}

bool IsPadArrivalOrDeparture(Uint32 type) {
  return type == SDL_CONTROLLERDEVICEADDED || type == SDL_CONTROLLERDEVICEREMOVED;
}

}  // namespace

BoxOutcome ShowWarning(Window& parent, const std::string& title, const std::string& text,
                       const std::function<void()>& repaintParent) {
  const int scale = parent.Scale();
  std::string error;
  auto font = OpenSystemFont({"sans-serif", kFontSize * scale, false, 0}, error);
  if (font == nullptr) {
    std::cerr << title << '\n' << text << '\n';
    return BoxOutcome::kNotShown;
  }
  const BoxLayout layout = Lay(*font, text, scale);

  // Window units are device pixels on X11 and s of them on a Wayland output
  // of scale s: the box is laid out in device pixels and sized to match.
  int parentX = 0, parentY = 0, parentW = 0, parentH = 0;
  SDL_GetWindowPosition(parent.Handle(), &parentX, &parentY);
  SDL_GetWindowSize(parent.Handle(), &parentW, &parentH);
  const int unit = std::max(1, parent.PixelSize().first / std::max(1, parentW));
  const int width = (layout.width + unit - 1) / unit, height = (layout.height + unit - 1) / unit;
  std::unique_ptr<SDL_Window, WindowDeleter> box(
      SDL_CreateWindow(title.c_str(), parentX + (parentW - width) / 2,
                       parentY + (parentH - height) / 2, width, height,
                       SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_ALWAYS_ON_TOP |
                           SDL_WINDOW_SKIP_TASKBAR));
  std::unique_ptr<Presenter> presenter;
  if (box != nullptr) presenter = Presenter::Create(box.get(), error);
  if (presenter == nullptr) {
    std::cerr << title << '\n' << text << '\n';
    return BoxOutcome::kNotShown;
  }
  // X11 takes the box as the game window's own before it is shown; Wayland
  // only once it is (its parent before its first frame, which makes it a
  // dialog of the game there, floating above it).
  const bool modal = SDL_SetWindowModalFor(box.get(), parent.Handle()) == 0;
  SDL_ShowWindow(box.get());
  if (!modal) SDL_SetWindowModalFor(box.get(), parent.Handle());
  SDL_SetWindowMinimumSize(box.get(), width, height);
  SDL_SetWindowMaximumSize(box.get(), width, height);
  SDL_RaiseWindow(box.get());

  Image image(layout.width, layout.height);
  Draw(image, layout, true);
  const Rect whole = image.Bounds();
  presenter->Present(image, {&whole, 1});
  const Uint32 boxId = SDL_GetWindowID(box.get());
  const Uint32 parentId = SDL_GetWindowID(parent.Handle());

  // Like a button on any desktop, OK acts when its key is let go, and only a
  // key pressed into the box counts: its release then stays in the box too.
  // Pads that come or go meanwhile are passed on to the game afterwards.
  std::vector<SDL_Event> padsComingAndGoing;
  const auto outcome = [&](BoxOutcome result) {
    for (SDL_Event& pad : padsComingAndGoing) SDL_PushEvent(&pad);
    return result;
  };
  std::vector<SDL_Keycode> pressedInBox;

  // The box's own loop: input to the game window is held off until it is
  // dismissed, but the game window is still repainted and can still be closed.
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
        return outcome(BoxOutcome::kGameClosed);
      case SDL_WINDOWEVENT:
        if (event.window.windowID == parentId) {
          if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
            return outcome(BoxOutcome::kGameClosed);
          }
          if (event.window.event == SDL_WINDOWEVENT_EXPOSED) repaintParent();
          // A click on the game window brings the box back to the front.
          if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) SDL_RaiseWindow(box.get());
        } else if (event.window.windowID == boxId) {
          if (event.window.event == SDL_WINDOWEVENT_CLOSE) return outcome(BoxOutcome::kDismissed);
          if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
              event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            presenter->Present(image, {&whole, 1});
          }
        }
        break;
      case SDL_KEYDOWN:
        if (event.key.windowID == boxId && IsDismissKey(event.key.keysym.sym) &&
            event.key.repeat == 0) {
          pressedInBox.push_back(event.key.keysym.sym);
        }
        break;
      case SDL_KEYUP:
        if (event.key.windowID == boxId && std::find(pressedInBox.begin(), pressedInBox.end(),
                                                     event.key.keysym.sym) != pressedInBox.end()) {
          return outcome(BoxOutcome::kDismissed);
        }
        break;
      case SDL_MOUSEBUTTONUP:
        if (event.button.windowID == boxId && event.button.button == SDL_BUTTON_LEFT) {
          // The box's image fills its drawable from the top-left corner.
          if (Inside(layout.button, presenter->ToPixels(event.button.x, event.button.y))) {
            return outcome(BoxOutcome::kDismissed);
          }
        }
        break;
      default:
        break;
    }
  }
}

}  // namespace zorbicle::platform
