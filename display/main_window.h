// The game's main window, Form1, as the game sees it: the layout loaded, the
// arena canvas, the credits marquee, and a game shown. It reads one tick's
// worth of the devices as the people's GameTick and shows whatever game it is
// given after a tick: the live one, a round played again, a recording. It
// owns no game. No SDL here: the platform hands in plain values and shows
// what comes back; tests and the fuzzer drive it the same way with a
// stand-in desktop.
//
// Callers: the start-up creates it once the fonts and pictures are loaded;
// the screens (the game played, a recording replayed) call Read(),
// ScrollCredits() and Show() every tick; the event loop calls RedrawAll()
// when the window's content was lost; the screen code calls Fit() when the
// drawable changes.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "display/arena_image.h"
#include "display/input_map.h"
#include "display/window_painter.h"
#include "engine/computer_seats.h"
#include "engine/game.h"
#include "engine/game_tick.h"
#include "platform/font.h"
#include "platform/image.h"
#include "platform/input_events.h"

namespace zorbicle::display {

// The game's sounds, as the window asks for them.
enum class Sound { kRoundStart, kTurn, kCrash, kRoundWon };

// What the window asks of the desktop. The platform answers in the game;
// tests answer with a recording stand-in.
class Desktop {
 public:
  virtual ~Desktop() = default;
  // The alert sound; returns at once.
  virtual void Beep() = 0;
  // One of the game's sounds; returns at once.
  virtual void Play(Sound sound) = 0;
  // The engine's hum, looping from on until off.
  virtual void Hum(bool on) = 0;
  // The name printed on the key at this place on the present layout ("W" on
  // a US keyboard, "Z" on a French one), or empty when unknown.
  virtual std::string KeyName(KeyPosition key) = 0;
  // The pad (by the platform's number for it) steers this player now, 0 for
  // none: its lights show the player's number and colour, where it has them.
  virtual void ShowPadPlayer(int pad, int player, Rgb colour) = 0;
  // A short shake of the pad, where it can; returns at once.
  virtual void Rumble(int pad) = 0;
};

// The slow part of loading: pictures decoded, fonts opened. It touches no
// window, so it can be done while the window opens.
struct WindowContent {
  Pictures pictures;
  ArenaImage::BackgroundSource background;
  platform::FontOpener fonts;
  int scale = 1;
};

// Where the window's content stands in the drawable: drawn at a whole-number
// scale, its top-left corner at an offset in device pixels (fullscreen
// centres it on black).
struct Placement {
  int scale = 1;
  int x = 0, y = 0;
  friend bool operator==(const Placement&, const Placement&) = default;
};

// One tick's devices as the window reads them: the people's part of the
// game's tick, and what they asked of the window itself.
struct WindowInput {
  GameTick tick;
  bool toggleFullscreen = false;  // F11, Alt+Enter
  bool leaveFullscreen = false;   // Escape
  bool quit = false;              // Ctrl+Q
  bool helpOpened = false;        // F1 put the help up
  int padStarts = 0;              // Start pressed on a pad that steers a player
  int padsSteering = 0;           // pads steering a player now
  // Keys pressed since the last tick, repeats left out; none when the key
  // took F1's help down.
  std::vector<KeyPosition> pressed;
  bool Pressed(KeyPosition key) const;
};

// What a tick leaves for the screen.
struct WindowUpdate {
  std::string caption;
  bool captionChanged = false;
  std::vector<Rect> changed;  // the parts of Frame() drawn anew, in its pixels
  bool toggleFullscreen = false;
  bool leaveFullscreen = false;
  bool quit = false;          // Ctrl+Q: the game ends at once
  bool roundRunning = false;  // a round is being played: keep the screensaver off
  // The hidden message's box is due: show it, then hand the keyboard as it is
  // after it to the screen's AfterBox().
  bool boxDue = false;

  // What a later showing in the same tick adds: its caption and state, and
  // its changed areas as well as these.
  void Then(WindowUpdate later) {
    caption = std::move(later.caption);
    captionChanged = captionChanged || later.captionChanged;
    changed.insert(changed.end(), later.changed.begin(), later.changed.end());
    roundRunning = later.roundRunning;
  }
};

class MainWindow final {
 public:
  // Loads the window: null, with a one-line reason in error, when its fonts
  // do not open.
  static std::unique_ptr<MainWindow> Create(WindowContent content, Desktop& desktop,
                                            std::string& error);
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  // What happened since the last tick, as the people's GameTick: key-downs
  // in the rules' codes, presses on the logo, F5 to F8; the polled keys held
  // now or pressed since the last tick, however briefly; the focus.
  WindowInput Read(const TickInput& input);

  // The credits marquee's step, once every tick (Timer1_Timer).
  void ScrollCredits();

  // Shows a game after its tick: the caption, the result, the scores, and the
  // cells the tick painted; with whole, the whole arena drawn from the game
  // (a game other than the one shown last). A caption given replaces the
  // game's own; a note given is shown over the arena in place of the result.
  WindowUpdate Show(const Game& game, bool whole = false, const std::string* caption = nullptr,
                    const std::string* note = nullptr);

  // The game's sounds: off until M is pressed, or on from the start.
  void SetSound(bool on) { soundOn_ = on; }
  bool SoundOn() const { return soundOn_; }

  // The sounds of the tick a game has just had: a round starting, heads
  // turning and crashing, a round won; and the engine's hum while its round
  // is played. Called by the screens after each tick the game they show ran.
  void PlaySounds(const Game& game);
  // The hum stops until the next PlaySounds() (a recording paused or ended).
  void StopHum() { Hum(false); }
  // The pad of each player who crashed in the game's last tick shakes. Only
  // for the game played: a round shown again is not felt again.
  void RumbleCrashes(const Game& game);

  // The legend says "Computer" in place of the keys of a computer player.
  void ShowSeats(const ComputerSeats& seats);
  // In a networked game this keyboard steers this player alone (0: every
  // player, as at one keyboard): NUM LOCK matters here only to player 4's.
  void SteerOnly(int player);

  // Pad number `pad` (in the order pads arrive, 0: none) steers this player.
  void ChoosePad(int player, int pad) { inputMap_.ChoosePad(player, pad); }

  // Player 1..4 steers with these keys (up, left, down, right), and the
  // legend shows their names.
  void BindSteering(int player, const std::array<KeyPosition, 4>& keys);

  // F1's help over the arena, up until the next key.
  bool HelpShown() const;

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
  const WindowPainter& Painter() const { return *painter_; }
  const ArenaImage& Canvas() const { return *canvas_; }
  const InputMap& Input() const { return inputMap_; }

  // The hidden message's box: its title and its text, in the clear.
  static std::string_view HiddenMessageTitle();
  const std::string& HiddenMessage() const { return hiddenMessage_; }

 private:
  MainWindow(Desktop& desktop, std::unique_ptr<ArenaImage> canvas,
             std::unique_ptr<WindowPainter> painter);

  void Form_Load();
  // Only a press on the logo reaches its handler (Image1_MouseDown), with the
  // position in the logo's own pixels; it becomes the tick's LogoPress.
  void MouseDown(const MouseDownEvent& mouse, GameTick& tick) const;
  void ShowKeyNames();
  void ShowHelpKeys();
  void Hum(bool on);
  // The note under the legend in the warning colour while NUM LOCK is off
  // and a person steers player 4 with the keypad.
  void ShowNumLockNote();

  Desktop& desktop_;
  std::unique_ptr<ArenaImage> canvas_;
  std::unique_ptr<WindowPainter> painter_;
  InputMap inputMap_;
  Placement placement_;
  std::string caption_;
  std::string hiddenMessage_;
  std::vector<GameInput> pending_;
  std::array<KeyPosition, 8> legendKeys_{};  // Label19(0..7): players 1 and 2
  std::array<std::optional<std::array<KeyPosition, 4>>, 2> rowKeys_;  // players 3 and 4, if bound
  bool soundOn_ = false;
  bool humming_ = false;
  bool numLockOff_ = false;
  bool player4Computer_ = false;
  int onlyPlayer_ = 0;
};

}  // namespace zorbicle::display
