// The game played in the main window with no display at all: one tick's
// input in, what to show and what to ask of the desktop out. Keys are pressed by their place on
// the keyboard and held at the tick, as the platform reports them.
#include "display/main_window.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "display/layout.h"
#include "display/play_screen.h"
#include "tests/support/stand_in_desktop.h"

namespace zorbicle::display {
namespace {

using K = KeyPosition;
using test_support::RecordingDesktop;

constexpr const char* kMessage =
    "Hello from the programmer! Thank you for playing Zorbicle. I made it for the evenings when "
    "friends crowd around one keyboard and nobody wants to be the first to crash. A tip: the "
    "corners are safer than they look, and the middle is never as empty as it seems. Be kind to "
    "whoever has the arrow keys. See you in the next round!";

// Where the logo is in the window: inside the logo panel's border.
constexpr int kLogoLeft = 1, kLogoTop = 301;

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    form_ = MainWindow::Create(test_support::PlainContent(), desktop_, error);
    ASSERT_NE(form_, nullptr) << error;
    screen_ = std::make_unique<PlayScreen>(*form_, desktop_, MatchSetup{});
    now_.foreground = true;
    now_.numLock = true;
  }

  // A new match in the window, set up so.
  void Restart(const MatchSetup& setup) {
    screen_ = std::make_unique<PlayScreen>(*form_, desktop_, setup);
  }

  WindowUpdate Tick(std::vector<InputEvent> events = {}) {
    return test_support::RunTick(*screen_, *form_, desktop_, {std::move(events), now_});
  }

  // Holds the keys through exactly one tick.
  WindowUpdate TickHolding(std::initializer_list<K> keys, std::vector<InputEvent> events = {}) {
    for (const K key : keys) now_.held.set(static_cast<std::size_t>(key));
    const WindowUpdate update = Tick(std::move(events));
    for (const K key : keys) now_.held.reset(static_cast<std::size_t>(key));
    return update;
  }

  static MouseDownEvent Press(int button, int shift, int x, int y) { return {button, shift, x, y}; }
  static MouseDownEvent ArmingPress() {
    return Press(2, kShiftBit | kCtrlBit, kLogoLeft + 100, kLogoTop + 20);
  }

  const Game& TheGame() const { return screen_->TheMatch().TheGame(); }
  const GameModel& Model() const { return TheGame().Model(); }
  GameState State() const { return TheGame().State(); }
  const std::string& Score(int n) const {
    return TheGame().Texts().Score[static_cast<std::size_t>(n - 1)];
  }
  bool Armed() const { return screen_->TheMatch().HiddenMessageArmed(); }
  bool IsComputer(int player) const { return screen_->TheMatch().Seats().IsComputer(player); }
  int CreditsLeft() const { return form_->Painter().Left(ControlId::kCredits); }

  RecordingDesktop desktop_;
  std::unique_ptr<MainWindow> form_;
  std::unique_ptr<PlayScreen> screen_;
  InputState now_;
};

TEST_F(MainWindowTest, PauseIsDecidedBeforeResetInTheSameTick) {
  // F2 starts a game, P pauses it, and F12 is not acted on while paused.
  const WindowUpdate update = TickHolding({K::kF2, K::kP, K::kF12});
  EXPECT_EQ(State(), GameState::Paused);
  EXPECT_EQ(Model().PlayerCount, 2);
  for (int n = 1; n <= kMaxPlayers; ++n) EXPECT_EQ(Score(n), "0");
  EXPECT_EQ(update.caption, "Zorbicle - Paused - Press [SPACE] to continue...");
  EXPECT_TRUE(update.captionChanged);
}

TEST_F(MainWindowTest, OnlyAllThreeChordKeysShowTheMessageAndOnlyWhenArmedIdleAndInFront) {
  const std::vector<std::vector<K>> chords{{Letter('Q'), Letter('Z')},
                                           {Letter('Q'), Letter('X')},
                                           {Letter('Z'), Letter('X')},
                                           {Letter('Q')},
                                           {}};
  Tick({ArmingPress()});
  ASSERT_TRUE(Armed());
  for (const auto& chord : chords) {
    for (const K key : chord) now_.held.set(static_cast<std::size_t>(key));
    Tick();
    now_.held.reset();
    EXPECT_TRUE(desktop_.warnings.empty())
        << chord.size() << " of the three keys showed the message";
  }

  const auto all = {Letter('Q'), Letter('Z'), Letter('X')};
  now_.foreground = false;
  TickHolding(all);
  EXPECT_TRUE(desktop_.warnings.empty()) << "shown with another window in front";
  now_.foreground = true;

  TickHolding(all);
  ASSERT_EQ(desktop_.warnings.size(), 1u);
  EXPECT_EQ(desktop_.warnings[0].title, "Message from the programmer...");
  EXPECT_EQ(desktop_.warnings[0].text, kMessage) << "the box must show the message word for word";

  TickHolding({K::kF2});
  ASSERT_EQ(State(), GameState::Playing);
  TickHolding(all);
  TickHolding({K::kP});
  ASSERT_EQ(State(), GameState::Paused);
  TickHolding(all);
  EXPECT_EQ(desktop_.warnings.size(), 1u) << "shown while a round was playing or paused";
}

TEST_F(MainWindowTest, TheChordShowsNothingBeforeTheGesture) {
  TickHolding({Letter('Q'), Letter('Z'), Letter('X')});
  EXPECT_TRUE(desktop_.warnings.empty());
  EXPECT_FALSE(Armed());
}

TEST_F(MainWindowTest, OnlyTheRightButtonWithExactlyShiftAndCtrlOnTheLogoArms) {
  const struct {
    const char* what;
    MouseDownEvent press;
    bool arms;
  } cases[] = {
      {"Shift+Ctrl, Alt too", Press(2, 7, kLogoLeft + 100, kLogoTop + 20), false},
      {"Ctrl alone", Press(2, 2, kLogoLeft + 100, kLogoTop + 20), false},
      {"Shift alone", Press(2, 1, kLogoLeft + 100, kLogoTop + 20), false},
      {"the left button", Press(1, 3, kLogoLeft + 100, kLogoTop + 20), false},
      {"the middle button", Press(4, 3, kLogoLeft + 100, kLogoTop + 20), false},
      {"on the contact text", Press(2, 3, 320, kLogoTop + 20), false},
      {"on the arena", Press(2, 3, 100, 100), false},
      {"just right of the logo", Press(2, 3, kLogoLeft + 256, kLogoTop + 20), false},
      {"just below the logo", Press(2, 3, kLogoLeft + 10, kLogoTop + 47), false},
      {"the logo's top-left pixel", Press(2, 3, kLogoLeft, kLogoTop), true},
      {"the logo's bottom-right pixel", Press(2, 3, kLogoLeft + 255, kLogoTop + 46), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RecordingDesktop desktop;
    std::string error;
    auto form = MainWindow::Create(test_support::PlainContent(), desktop, error);
    ASSERT_NE(form, nullptr) << error;
    PlayScreen screen(*form, desktop, {});
    screen.Tick({{c.press}, now_});
    EXPECT_EQ(screen.TheMatch().HiddenMessageArmed(), c.arms);
    EXPECT_EQ(desktop.beeps, c.arms ? 1 : 0);
  }
}

TEST_F(MainWindowTest, EveryArmingPressBeepsAgain) {
  Tick({ArmingPress(), ArmingPress()});
  Tick({ArmingPress()});
  EXPECT_EQ(desktop_.beeps, 3);
  EXPECT_TRUE(Armed());
}

// The logo is hit where it is drawn, at any scale and wherever fullscreen
// centres the window.
TEST_F(MainWindowTest, TheLogoIsHitThroughTheScaleAndTheOffset) {
  EXPECT_EQ(form_->Fit(1920, 1080), (Placement{2, 298, 169}));
  Tick({Press(2, 3, kLogoLeft + 100, kLogoTop + 20)});
  EXPECT_FALSE(Armed()) << "the window's own pixels, unscaled, missed the logo";
  Tick({Press(2, 3, 298 + 2 * (kLogoLeft + 100), 169 + 2 * (kLogoTop + 20))});
  EXPECT_TRUE(Armed());
  EXPECT_EQ(form_->Frame().Width(), 1324);
  EXPECT_EQ(form_->Fit(662, 371), (Placement{1, 0, 0}));
  EXPECT_EQ(form_->Frame().Width(), 662);
}

TEST_F(MainWindowTest, TheTickGoesOnWithTheKeyboardAsItIsAfterTheBox) {
  Tick({ArmingPress()});
  desktop_.afterWarning = now_;
  desktop_.afterWarning.held.set(static_cast<std::size_t>(K::kF3));
  TickHolding({Letter('Q'), Letter('Z'), Letter('X')});
  ASSERT_EQ(desktop_.warnings.size(), 1u);
  EXPECT_EQ(State(), GameState::Playing) << "F3, held once the box was gone, started no game";
  EXPECT_EQ(Model().PlayerCount, 3);
}

// With NUM LOCK off the keypad's 8, 6, 2 and 4 are the arrows and steer
// player 3; keypad 5 steers nobody.
TEST_F(MainWindowTest, WithoutNumLockTheKeypadSteersPlayerThree) {
  const struct {
    K key;
    const char* player3;
  } cases[] = {
      {K::kKeypad8, "1"}, {K::kKeypad6, "2"}, {K::kKeypad2, "3"},
      {K::kKeypad4, "4"}, {K::kKeypad5, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.key));
    RecordingDesktop desktop;
    std::string error;
    auto form = MainWindow::Create(test_support::PlainContent(), desktop, error);
    ASSERT_NE(form, nullptr) << error;
    PlayScreen screen(*form, desktop, {});
    const Game& game = screen.TheMatch().TheGame();
    InputState now = now_;
    now.held.set(static_cast<std::size_t>(K::kF4));
    screen.Tick({{}, now});
    ASSERT_EQ(game.State(), GameState::Playing);
    // P held at the next tick pauses the round before the queues are taken.
    now.held.reset();
    now.held.set(static_cast<std::size_t>(K::kP));
    screen.Tick({{KeyEvent{c.key, true, false, 0, false}}, now});
    ASSERT_EQ(game.State(), GameState::Paused);
    EXPECT_EQ(game.Model().Players(3).KeyQueue, c.player3);
    EXPECT_EQ(game.Model().Players(4).KeyQueue, "");
  }
}

TEST_F(MainWindowTest, TheCreditsStartAt662AndMoveInEveryStateAndWithAnotherWindowInFront) {
  EXPECT_EQ(CreditsLeft(), 662);
  int expected = 662;
  const auto moves = [&](const char* when) {
    Tick();
    expected -= 4;
    EXPECT_EQ(CreditsLeft(), expected) << when;
  };
  moves("idle");
  TickHolding({K::kF2});
  expected -= 4;
  ASSERT_EQ(State(), GameState::Playing);
  moves("playing");
  TickHolding({K::kP});
  expected -= 4;
  ASSERT_EQ(State(), GameState::Paused);
  moves("paused");
  now_.foreground = false;
  moves("paused, another window in front");
  TickHolding({K::kSpace});  // SPACE resumes; the focus test pauses again
  expected -= 4;
  moves("with another window in front");
}

TEST_F(MainWindowTest, TheLegendShowsTheLettersPrintedOnTheSteeringKeys) {
  const auto legend = [&] {
    std::string letters;
    for (int n = 0; n < 8; ++n) letters += form_->Painter().Text(LegendKey(n));
    return letters;
  };
  EXPECT_EQ(legend(), "WSADIKJL") << "a US keyboard shows the legend as laid out";

  // A French keyboard prints Z on the key where W is, Q where A is.
  desktop_.keyNames = {{Letter('W'), "Z"}, {Letter('A'), "Q"}};
  Tick({KeymapEvent{}});
  EXPECT_EQ(legend(), "ZSQDIKJL");
  // A key whose name is not one character keeps the letter as laid out.
  desktop_.keyNames = {{Letter('W'), "Dead Acute"}, {Letter('S'), ""}};
  Tick({KeymapEvent{}});
  EXPECT_EQ(legend(), "WSADIKJL");
}

TEST_F(MainWindowTest, ARoundShowsItselfInTheCaptionAndTheChangedAreas) {
  WindowUpdate update = TickHolding({K::kF2});
  EXPECT_EQ(update.caption, "Zorbicle - Playing");
  EXPECT_TRUE(update.captionChanged);
  EXPECT_TRUE(update.roundRunning);
  EXPECT_FALSE(update.changed.empty());
  update = Tick();
  EXPECT_FALSE(update.captionChanged);
  // With no turns the two heads swap cells on the 39th tick.
  for (int tick = 2; tick < 39; ++tick) Tick();
  update = Tick();
  EXPECT_EQ(update.caption, "Zorbicle");
  EXPECT_FALSE(update.roundRunning);
  EXPECT_EQ(TheGame().Texts().Label2, "No-one wins!");
  EXPECT_EQ(Score(1), "390");
}

}  // namespace
}  // namespace zorbicle::display

namespace zorbicle::display {
namespace {

class ComputerSeatsTest : public MainWindowTest {
 protected:
  bool LegendShowsComputer(int player) const {
    return form_->Painter().Visible(ComputerOf(player));
  }
  int VisibleKeysInRow(int first, int end) const {
    int visible = 0;
    for (int key = first; key < end; ++key)
      visible += form_->Painter().Visible(LegendKey(key)) ? 1 : 0;
    return visible;
  }
};

TEST_F(ComputerSeatsTest, F5ToF8HandAPlayerToTheComputerAndBackAndTheLegendSaysSo) {
  for (int n = 1; n <= kMaxPlayers; ++n) EXPECT_FALSE(LegendShowsComputer(n));
  Tick({KeyEvent{K::kF5}, KeyEvent{K::kF7}});
  EXPECT_TRUE(IsComputer(1));
  EXPECT_TRUE(IsComputer(3));
  EXPECT_TRUE(LegendShowsComputer(1));
  EXPECT_EQ(VisibleKeysInRow(0, 4), 0) << "player 1's W S A D still show";
  EXPECT_FALSE(LegendShowsComputer(2));
  EXPECT_EQ(VisibleKeysInRow(4, 8), 4);
  EXPECT_TRUE(LegendShowsComputer(3));
  EXPECT_EQ(VisibleKeysInRow(8, 9), 0) << "\"Arrow keys\" still shows";

  Tick({KeyEvent{K::kF5}, KeyEvent{K::kF7, true, true}});
  EXPECT_FALSE(IsComputer(1));
  EXPECT_TRUE(IsComputer(3)) << "an auto-repeat of F7 handed player 3 back";
  EXPECT_FALSE(LegendShowsComputer(1));
  EXPECT_EQ(VisibleKeysInRow(0, 4), 4);
}

// Two computer players run a round far beyond the 39 ticks a round without
// turns lasts, each turn asked for once, between two ticks, and taken by the
// next tick; a computer player outside the game asks for nothing.
TEST_F(ComputerSeatsTest, ComputerPlayersTurnThroughThePlayersOwnQueue) {
  MatchSetup setup;
  setup.computers = {Skill::kNormal, Skill::kNormal, Skill::kHard, std::nullopt};
  Restart(setup);
  TickHolding({K::kF2});
  int ticks = 1;
  for (; ticks < 400 && State() == GameState::Playing; ++ticks) {
    Tick();
    for (int n = 1; n <= 3; ++n) {
      ASSERT_EQ(Model().Players(n).KeyQueue, "") << "player " << n << " after tick " << ticks;
    }
    ASSERT_EQ(Model().Players(3).Direction, kRight) << "player 3 is not in the game";
  }
  EXPECT_GT(ticks, 60) << "the computer players did not steer";
}

}  // namespace
}  // namespace zorbicle::display

namespace zorbicle::display {
namespace {

// The window's picture but for the credits marquee, which moves on every
// tick: for comparing one moment with another.
std::vector<Argb> Pixels(const Image& frame) {
  const Rect credits = FindPanel(PanelId::Picture4).outer;
  std::vector<Argb> pixels;
  for (int y = 0; y < frame.Height(); ++y) {
    if (y >= credits.y && y < credits.Bottom()) continue;
    pixels.insert(pixels.end(), frame.Row(y), frame.Row(y) + frame.Width());
  }
  return pixels;
}

// A command key pressed and let go between two ticks acts at the next one,
// as if it were still held.
TEST_F(MainWindowTest, ACommandKeyPressedBetweenTwoTicksCountsAsHeld) {
  TickHolding({K::kF2});
  ASSERT_EQ(State(), GameState::Playing);
  Tick({KeyEvent{K::kP, true}, KeyEvent{K::kP, false}});
  EXPECT_EQ(State(), GameState::Paused);
  Tick({KeyEvent{K::kSpace, true}, KeyEvent{K::kSpace, false}});
  EXPECT_EQ(State(), GameState::Playing);
  Tick();
  EXPECT_EQ(State(), GameState::Playing) << "a press counted at more than its one tick";
}

class InstantReplayTest : public MainWindowTest {
 protected:
  // A 2-player round without turns: it ends on its 39th tick.
  void PlayARound() {
    TickHolding({K::kF2});
    for (int tick = 2; tick <= 39; ++tick) Tick();
    ASSERT_EQ(State(), GameState::Idle);
  }
  static KeyEvent PressR() { return KeyEvent{Letter('R'), true}; }
};

TEST_F(InstantReplayTest, RPlaysTheLastRoundAgainAndTheWindowEndsAsItWas) {
  PlayARound();
  const std::vector<Argb> after = Pixels(form_->Frame());
  WindowUpdate update = Tick({PressR()});
  EXPECT_EQ(update.caption, kCaptionInstantReplay);
  EXPECT_NE(Pixels(form_->Frame()), after) << "the arena still shows the round's end";
  for (int tick = 2; tick < 39; ++tick) {
    update = Tick();
    ASSERT_EQ(update.caption, kCaptionInstantReplay) << "tick " << tick;
  }
  update = Tick();  // the round's last tick, and back to the game
  EXPECT_EQ(update.caption, "Zorbicle");
  EXPECT_EQ(Pixels(form_->Frame()), after) << "the window is not as the round left it";
  EXPECT_EQ(Score(1), "390");
}

TEST_F(InstantReplayTest, RAgainOrACommandKeyStopsIt) {
  PlayARound();
  const std::vector<Argb> after = Pixels(form_->Frame());
  Tick({PressR()});
  Tick();
  WindowUpdate update = Tick({PressR()});
  EXPECT_EQ(update.caption, "Zorbicle");
  EXPECT_EQ(Pixels(form_->Frame()), after);

  Tick({PressR()});
  update = TickHolding({K::kF3});
  EXPECT_EQ(update.caption, "Zorbicle - Playing") << "F3 stopped the replay but started no game";
  EXPECT_EQ(Model().PlayerCount, 3);
}

// The game stands still under the round played again; F5 pressed with R
// hands the player over and plays nothing again.
TEST_F(InstantReplayTest, TheGameStandsStillUnderItAndACommandWithRIsNotLost) {
  PlayARound();
  const Game before = TheGame();
  Tick({PressR()});
  Tick({KeyEvent{Letter('W')}});
  ASSERT_TRUE(screen_->Replaying());
  EXPECT_EQ(TheGame(), before);
  Tick({PressR()});
  ASSERT_FALSE(screen_->Replaying());
  Tick({PressR(), KeyEvent{K::kF5}});
  EXPECT_FALSE(screen_->Replaying());
  EXPECT_TRUE(IsComputer(1));
}

TEST_F(InstantReplayTest, RDoesNothingBeforeARoundHasEndedOrAfterAReset) {
  EXPECT_EQ(Tick({PressR()}).caption, "Zorbicle");
  TickHolding({K::kF2});
  EXPECT_EQ(Tick({PressR()}).caption, "Zorbicle - Playing");
  for (int tick = 3; tick <= 39; ++tick) Tick();
  TickHolding({K::kF12});
  EXPECT_EQ(Tick({PressR()}).caption, "Zorbicle") << "a reset round was played again";
  EXPECT_FALSE(screen_->Replaying());
}

}  // namespace
}  // namespace zorbicle::display

namespace zorbicle::display {
namespace {

TEST_F(MainWindowTest, F1ShowsEveryKeyUntilTheNextKeyWhichDoesNothingElse) {
  EXPECT_FALSE(form_->Painter().Visible(ControlId::kHelp));
  Tick({KeyEvent{K::kF1}});
  ASSERT_TRUE(form_->Painter().Visible(ControlId::kHelp));
  const std::string& help = form_->Painter().Text(ControlId::kHelp);
  for (const char* key :
       {"F2, F3, F4", "SPACE", "P - pause", "F12", "F5, F6, F7, F8", "F11", "Escape", "R - ",
        "Ctrl+Q", "W A S D", "I J K L", "arrow keys", "keypad 8 4 5 6", "10 points", "1000 more"}) {
    EXPECT_NE(help.find(key), std::string::npos) << key;
  }
  // F2 takes the help down and starts nothing.
  Tick({KeyEvent{K::kF2}, KeyEvent{K::kF2, false}});
  EXPECT_FALSE(form_->Painter().Visible(ControlId::kHelp));
  EXPECT_EQ(State(), GameState::Idle);
  TickHolding({K::kF2});
  ASSERT_EQ(State(), GameState::Playing);
  // A round being played waits under the help.
  Tick({KeyEvent{K::kF1}});
  EXPECT_EQ(State(), GameState::Paused);
}

TEST_F(MainWindowTest, CtrlQQuitsAndEscapeLeavesFullScreen) {
  const struct {
    KeyEvent key;
    bool quit, leave;
  } cases[] = {
      {KeyEvent{Letter('Q'), true, false, kCtrlBit}, true, false},
      {KeyEvent{Letter('Q'), true, false, 0}, false, false},
      {KeyEvent{K::kEscape}, false, true},
  };
  for (const auto& c : cases) {
    const WindowUpdate update = Tick({c.key});
    EXPECT_EQ(update.quit, c.quit) << static_cast<int>(c.key.key);
    EXPECT_EQ(update.leaveFullscreen, c.leave) << static_cast<int>(c.key.key);
  }
}

// The legend's note turns to the warning colour while NUM LOCK is off and a
// person steers player 4 with the keypad.
TEST_F(MainWindowTest, TheNumLockNoteWarnsWhileTheKeypadWouldSteerPlayerThree) {
  const Argb white = MakeArgb(255, 255, 255);
  const auto note = [&] { return form_->Painter().Colour(ControlId::kNumLockNote); };
  Tick();
  EXPECT_EQ(note(), white);
  now_.numLock = false;
  Tick();
  EXPECT_NE(note(), white);
  Tick({KeyEvent{K::kF8}});  // player 4 to the computer: no keypad in use
  EXPECT_EQ(note(), white);
  Tick({KeyEvent{K::kF8}});
  EXPECT_NE(note(), white);
  // Over the network this keyboard steers one player: the keypad matters
  // only on player 4's machine.
  form_->SteerOnly(2);
  EXPECT_EQ(note(), white);
  form_->SteerOnly(4);
  EXPECT_NE(note(), white);
  now_.numLock = true;
  Tick();
  EXPECT_EQ(note(), white);
}

}  // namespace
}  // namespace zorbicle::display

namespace zorbicle::display {
namespace {

// Player 4 on T F G H: the legend names them, they steer player 4, and the
// keypad's note no longer warns.
TEST_F(MainWindowTest, SteeringKeysBoundElsewhereSteerAndShowInTheLegend) {
  form_->BindSteering(4, {Letter('T'), Letter('F'), Letter('G'), Letter('H')});
  EXPECT_EQ(form_->Painter().Text(LegendKey(9)), "T G F H");
  EXPECT_NE(form_->Painter().Text(ControlId::kHelp).find("Player 4 - T F G H\n"), std::string::npos)
      << "F1's help does not name the keys as bound";
  form_->BindSteering(1, {Letter('Y'), Letter('U'), Letter('O'), Letter('N')});
  EXPECT_EQ(form_->Painter().Text(LegendKey(0)), "Y");
  EXPECT_EQ(form_->Painter().Text(LegendKey(1)), "O");
  now_.numLock = false;
  Tick();
  EXPECT_EQ(form_->Painter().Colour(ControlId::kNumLockNote), MakeArgb(255, 255, 255));
  TickHolding({K::kF4});
  Tick({KeyEvent{Letter('T')}, KeyEvent{Letter('Y'), true}});
  EXPECT_EQ(Model().Players(4).Direction, kUp);
  EXPECT_EQ(Model().Players(1).Direction, kUp);
}

}  // namespace
}  // namespace zorbicle::display

namespace zorbicle::display {
namespace {

// Start on a pad with no game chosen starts one: two players for one or two
// pads, three or four for as many pads.
TEST_F(MainWindowTest, StartOnAPadWithNoGameStartsOne) {
  const auto pad = [](PadEvent::Kind kind, int id, PadButton button = PadButton::kOther) {
    PadEvent event;
    event.kind = kind;
    event.pad = id;
    event.button = button;
    return event;
  };
  for (const int pads : {1, 3}) {
    SCOPED_TRACE(pads);
    Restart({});
    std::vector<InputEvent> events;
    for (int id = 0; id < pads; ++id)
      events.emplace_back(pad(PadEvent::Kind::kAdded, 10 * pads + id));
    events.emplace_back(pad(PadEvent::Kind::kButtonDown, 10 * pads, PadButton::kStart));
    Tick(events);
    EXPECT_EQ(State(), GameState::Playing);
    EXPECT_EQ(Model().PlayerCount, std::max(2, pads));
    for (int id = 0; id < pads; ++id) Tick({pad(PadEvent::Kind::kRemoved, 10 * pads + id)});
  }
}

}  // namespace
}  // namespace zorbicle::display
