// The main window with no SDL at all: plain pictures, a font of solid boxes
// and a desktop that records what the window asks of it. What the tests and
// the fuzzer drive the game's window logic with.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "display/main_window.h"
#include "display/screen.h"
#include "platform/font.h"
#include "platform/image.h"
#include "platform/input_events.h"

namespace zorbicle::test_support {

// Every character a solid box: pixelSize / 2 wide, the line pixelSize + 2
// high; a space is blank.
class BoxFont final : public platform::Font {
 public:
  explicit BoxFont(int pixelSize) : advance_(std::max(1, pixelSize / 2)), height_(pixelSize + 2) {}

  Image Render(const std::string& utf8) const override {
    Image mask(Width(utf8), height_, 0);
    int x = 0;
    for (const char c : utf8) {
      if ((static_cast<unsigned char>(c) & 0xC0) == 0x80) continue;  // inside a character
      if (c != ' ') mask.Fill({x, 1, advance_ - 1, height_ - 2}, MakeArgb(255, 255, 255));
      x += advance_;
    }
    return mask;
  }

  int Width(const std::string& utf8) const override {
    int characters = 0;
    for (const char c : utf8) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    return characters * advance_;
  }

  int LineHeight() const override { return height_; }

 private:
  int advance_;
  int height_;
};

inline std::unique_ptr<platform::Font> OpenBoxFont(const platform::FontRequest& request,
                                                   std::string& /*error*/) {
  return std::make_unique<BoxFont>(request.pixelSize);
}

// Records what the window asks of the desktop, and the warning boxes that
// RunTick() showed. A box, when shown, answers with whatever keyboard the
// test has set for after it.
class RecordingDesktop final : public display::Desktop {
 public:
  struct Warning {
    std::string title, text;
  };

  void Beep() override { ++beeps; }
  void Play(display::Sound sound) override { sounds.push_back(sound); }
  void Hum(bool on) override { humming = on; }
  std::string KeyName(KeyPosition key) override {
    for (const auto& [position, name] : keyNames) {
      if (position == key) return name;
    }
    // A US keyboard: the letter keys print their own letters.
    const int index = static_cast<int>(key) - static_cast<int>(KeyPosition::kA);
    if (index >= 0 && index < 26) return std::string(1, static_cast<char>('A' + index));
    return {};
  }
  void ShowPadPlayer(int pad, int player, Rgb colour) override {
    padPlayers.push_back({pad, player, colour});
  }
  void Rumble(int pad) override { rumbles.push_back(pad); }

  struct PadPlayer {
    int pad, player;
    Rgb colour;
    bool operator==(const PadPlayer&) const = default;
  };
  std::vector<PadPlayer> padPlayers;  // in the order told
  std::vector<int> rumbles;           // pads, in the order shaken

  std::vector<Warning> warnings;
  int beeps = 0;
  std::vector<display::Sound> sounds;  // in the order asked for
  bool humming = false;
  InputState afterWarning;
  std::function<void()> onWarning;
  std::vector<std::pair<KeyPosition, std::string>> keyNames;  // a layout other than US
};

// The window's pictures, plain: the side panel's darkest blue, a white logo
// and a dark arena.
inline display::WindowContent PlainContent(int scale = 1) {
  display::WindowContent content;
  content.pictures = {Image(182, 360, MakeArgb(37, 37, 87)),
                      Image(256, 47, MakeArgb(255, 255, 255))};
  content.background = [] { return Image(500, 300, MakeArgb(20, 20, 40)); };
  content.fonts = OpenBoxFont;
  content.scale = scale;
  return content;
}

// One tick as the event loop runs it: the screen's tick, and when it asks
// for the hidden message's box, the box "shown" (recorded) and dismissed
// with the desktop's keyboard for after it, and the rest of the tick run.
inline display::WindowUpdate RunTick(display::Screen& screen, const display::MainWindow& window,
                                     RecordingDesktop& desktop, const TickInput& input) {
  display::WindowUpdate update = screen.Tick(input);
  if (!update.boxDue) return update;
  desktop.warnings.push_back(
      {std::string(display::MainWindow::HiddenMessageTitle()), window.HiddenMessage()});
  if (desktop.onWarning) desktop.onWarning();
  display::WindowUpdate rest = screen.AfterBox(desktop.afterWarning);
  rest.changed.insert(rest.changed.begin(), update.changed.begin(), update.changed.end());
  rest.captionChanged = rest.captionChanged || update.captionChanged;
  rest.toggleFullscreen = update.toggleFullscreen;
  return rest;
}

}  // namespace zorbicle::test_support
