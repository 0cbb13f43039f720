// The game's main window, Form1, as the game sees it: the layout loaded, the
// game and its canvas owned, and the 50 ms tick run on one tick's worth of
// input at a time: the hidden-message test, the credits marquee, the game's
// own steps, and the window drawn again where it changed. No SDL here: the
// platform hands in plain values and shows what comes back; tests and the
// fuzzer drive it the same way with a stand-in desktop.
//
// Callers: the start-up creates it once the fonts and pictures are loaded; the
// event loop calls Tick() every 50 ms and RedrawAll() when the window's
// content was lost; the screen code calls Fit() when the drawable changes.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "display/arena_image.h"
#include "display/computer_seats.h"
#include "display/input_map.h"
#include "display/window_painter.h"
#include "engine/game.h"
#include "platform/font.h"
#include "platform/image.h"
#include "platform/input_events.h"

namespace zorbicle::display {

// What the window asks of the desktop in the middle of a tick. The platform
// answers in the game; tests answer with a recording stand-in.
class Desktop {
 public:
  virtual ~Desktop() = default;
  // Shows a warning box with one OK button over the game window and returns
  // once it is dismissed, with the keyboard as it is then: the tick waits
  // for it, and goes on with what is held after the box.
  virtual InputState ShowWarning(const std::string& title, const std::string& text) = 0;
  // The alert sound; returns at once.
  virtual void Beep() = 0;
  // The name printed on the key at this place on the present layout ("W" on
  // a US keyboard, "Z" on a French one), or empty when unknown.
  virtual std::string KeyName(KeyPosition key) = 0;
};

// The slow part of loading: pictures decoded, fonts opened. It touches no
// window, so it can be done while the window opens.
struct WindowContent {
  Pictures pictures;
  ArenaImage::BackgroundSource background;
  platform::FontOpener fonts;
  int scale = 1;
  std::uint64_t seed = 0;  // the computer players' chance comes from here
};

// Where the window's content stands in the drawable: drawn at a whole-number
// scale, its top-left corner at an offset in device pixels (fullscreen
// centres it on black).
struct Placement {
  int scale = 1;
  int x = 0, y = 0;
  friend bool operator==(const Placement&, const Placement&) = default;
};

// What a tick leaves for the screen.
struct WindowUpdate {
  std::string caption;
  bool captionChanged = false;
  std::vector<Rect> changed;  // the parts of Frame() drawn anew, in its pixels
  bool toggleFullscreen = false;
  bool roundRunning = false;  // a round is being played: keep the screensaver off
};

class MainWindow final : private PolledInput {
 public:
  // Loads the window: null, with a one-line reason in error, when its fonts
  // do not open.
  static std::unique_ptr<MainWindow> Create(WindowContent content, Desktop& desktop,
                                            std::string& error);
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  // One tick (Timer1_Timer), with what happened since the last one.
  WindowUpdate Tick(const TickInput& input);

  // Hands player 1..4 to the computer at this skill, or back to a person.
  // F5 to F8 do the same while the game runs.
  void HandToComputer(int player, std::optional<Skill> skill);
  // The skill F5 to F8 hand a player over at (normal unless set).
  void SetComputerSkill(int player, Skill skill) { seats_.SetSkill(player, skill); }
  bool IsComputer(int player) const { return seats_.IsComputer(player); }

  // The content was lost or uncovered: all of it, drawn again.
  std::vector<Rect> RedrawAll();

  // The drawable now measures this many device pixels (the window opened or
  // moved to another screen, fullscreen on or off): the content is drawn
  // again at the largest whole-number scale that fits, centred.
  Placement Fit(int pixelWidth, int pixelHeight);
  Placement CurrentPlacement() const { return placement_; }

  const Image& Frame() const { return painter_->Frame(); }
  // Where the window is drawn from now on: a view of the screen's own memory,
  // or nothing for an image of the window's own. See WindowPainter::DrawInto.
  void DrawInto(std::optional<Image> target) { painter_->DrawInto(std::move(target)); }
  const std::string& Caption() const { return caption_; }
  const Game& TheGame() const { return game_; }
  Game& TheGame() { return game_; }
  const WindowPainter& Painter() const { return *painter_; }
  const ArenaImage& Canvas() const { return *canvas_; }
  bool HiddenMessageArmed() const { return hiddenMessageArmed_; }

 private:
  MainWindow(Desktop& desktop, std::unique_ptr<ArenaImage> canvas,
             std::unique_ptr<WindowPainter> painter, std::uint64_t seed);

  void Form_Load();
  void Timer1_Timer();
  void CheckHiddenMessage();
  void ScrollCredits();
  void Form_KeyDown(int KeyCode, int Shift);
  // The arena canvas holds the keyboard focus and passes every key on.
  void Picture1_KeyDown(int KeyCode, int Shift) { Form_KeyDown(KeyCode, Shift); }
  void Image1_MouseDown(int Button, int Shift, int X, int Y);

  void Handle(const GameInput& input, WindowUpdate& update);
  void MouseDown(const MouseDownEvent& mouse);
  void ShowKeyNames();
  // The legend says "Computer" in place of the keys of a computer player.
  void ShowSeats();
  void TakeKeyboard(const InputState& now);
  // Copies what the game shows (caption, result, scores) into the window.
  void ShowGame(WindowUpdate& update);

  bool KeyIsDown(int keyNumber) const override;
  bool IsForeground() const override;

  Desktop& desktop_;
  std::unique_ptr<ArenaImage> canvas_;
  std::unique_ptr<WindowPainter> painter_;
  Game game_;
  InputMap inputMap_;
  ComputerSeats seats_;
  std::vector<KeyDownInput> computerTurns_;  // asked for after the last tick
  InputState now_;
  HeldKeyCodes held_;
  Placement placement_;
  std::string caption_;
  std::string hiddenMessage_;
  bool hiddenMessageArmed_ = false;
  std::vector<GameInput> pending_;
};

}  // namespace zorbicle::display
