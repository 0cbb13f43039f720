// Fuzzes the game's core the way the platform drives it: the play screen, the
// main window and its input map, the match, the engine and the painting, with
// no SDL. Random streams of
// events (key-downs and key-ups by their place on the keyboard, auto-repeats,
// NUM LOCK, mouse presses anywhere, pads coming and going, pressing buttons and
// pushing sticks, the focus lost and regained, the layout changed) go in one
// tick at a time, with the drawable resized now and then. The fuzzer keeps its
// own model of the keyboard as the platform reports it (a key is held from its
// key-down to its key-up; losing the focus lets go of everything) and of what
// the game must make of it, and after every tick checks what must always hold,
// aborting with a message when something does not. Every input's people's
// ticks are recorded as the game records them, and once the input is done the
// recording is decoded and played through a match of its own, which must
// leave the same arena at the end of every round.
//
// An input is read as a list of operations; each starts with one byte:
//
//   0..63     press a steering key, held until let go     + 1 byte: which of the 17
//   64..87    press a command or nearby key                + 1 byte: which; 1 byte: modifiers
//   88..95    press the key at any position                + 2 bytes: 0..511; 1 byte: modifiers
//   96..119   let go of a held key                         + 1 byte: which of those held
//   120..135  tap a key: down and up before the tick       + 1 byte: which of both lists
//   136..141  auto-repeat of a held key                    + 1 byte: which of those held
//   142..145  let go of every key
//   146..149  NUM LOCK switched
//   150..155  the window loses or regains the focus
//   156..163  a mouse press                                + see MousePress()
//   164..179  a pad event                                  + see PadOperation()
//   180..181  the keyboard layout changed                  + 1 byte: which
//   182..183  how the next message box answers             + 2 bytes: how, which key
//   184..185  the drawable resized                         + 2 + 2 bytes: width, height
//   186       the window drawn afresh, compared with what the ticks drew
//   187       the skill F5 to F8 hand a player over at      + 1 byte: player, easy or normal
//             (as the command line sets it: only before the first tick)
//   188..235  one tick
//   236..255  a run of ticks                               + 2 bytes: 2..1024 ticks
//
// (FuzzedDataProvider reads integers from the end of the input backwards;
// make_corpus.py writes the seeds that way.)
//
// FUZZ_TICK_REPORT=1 prints how many inputs, ticks, key-downs and other events
// a process ran when it exits; FUZZ_TRACE=1 prints every operation as it is
// decoded.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "display/layout.h"
#include "display/main_window.h"
#include "display/play_screen.h"
#include "engine/arena_paint.h"
#include "engine/computer_seats.h"
#include "engine/game.h"
#include "engine/game_tick.h"
#include "engine/match.h"
#include "engine/model.h"
#include "engine/recording.h"
#include "engine/transcript.h"
#include "platform/image.h"
#include "platform/input_events.h"
#include "tests/fuzz/arena_cells.h"
#include "tests/fuzz/fuzz_devices.h"
#include "tests/support/stand_in_desktop.h"

namespace zorbicle::fuzz {
namespace {

using display::ControlId;
using display::MainWindow;
using display::Placement;
using display::PlayScreen;
using display::WindowUpdate;
using test_support::RecordingDesktop;

// The window at scale 1, and the logo in it: inside the logo panel's border.
constexpr int kFormWidth = 662;
constexpr int kFormHeight = 371;
constexpr int kLogoLeft = 1, kLogoTop = 301, kLogoWidth = 256, kLogoHeight = 47;
// The credits strip, as wide as the window.
constexpr int kCreditsStrip = 662;

// The computer players' chance, the match's and the fuzzer's own copy alike.
constexpr std::uint64_t kComputerSeed = 0x5eed;

// The stand-in's arena picture is one colour no player is ever painted in, so
// a cell shows paint exactly when its pixels are not this colour.
constexpr Argb kBackground = MakeArgb(20, 20, 40);

// Every pixel of the arena is checked this often, and after every wipe;
// between, the cells' corners and every cell painted.
constexpr int kWholeReadingEvery = 16;

// One input stays small enough to run in well under a second: its work is
// counted in ticks at scale 1; a tick at scale s is s * s of them, a tick
// that wipes the arena (and draws its picture afresh) costs as much as 10
// more, drawing the whole window as 4, and each computer player thinking
// (three times: the match's, the fuzzer's copy and the recording's replay)
// as 3.
constexpr int kMaxOperations = 4096;
constexpr int kMaxWorkPerInput = 4096;
constexpr int kWipeWork = 10;
constexpr int kWholeDrawingWork = 4;
constexpr int kComputerWork = 3;
// Drawables up to a large monitor: scales 1 to 5.
constexpr int kMaxDrawableWidth = 3840;
constexpr int kMaxDrawableHeight = 2160;

// ---- totals and failure reports ----

struct Totals {
  std::uint64_t inputs = 0;
  std::uint64_t ticks = 0;
  std::uint64_t keyDowns = 0;  // keyboard key-downs, auto-repeats included
  std::uint64_t keyUps = 0;
  std::uint64_t mousePresses = 0;
  std::uint64_t padEvents = 0;
  std::uint64_t focusChanges = 0;
  std::uint64_t boxes = 0;
  std::uint64_t beeps = 0;
  std::uint64_t sounds = 0;  // the game's sounds asked for, the sounds on
  std::uint64_t fits = 0;
  std::uint64_t rounds = 0;
  std::uint64_t replays = 0;         // rounds played again with R
  std::uint64_t recordedRounds = 0;  // round ends compared in the recordings' replays
} gTotals;
bool gTrace = false;

struct Where {
  int operation = 0;
  int tick = 0;  // ticks so far in this input
} gWhere;

bool gReport = false;  // FUZZ_TICK_REPORT: the totals at exit, and when an invariant breaks
void ReportTotals();

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "\nINVARIANT BROKEN in operation %d (tick %d of the input): %s\n",
               gWhere.operation, gWhere.tick, what.c_str());
  // An abort runs no exit handlers; a long run still counts what this
  // process did before it broke.
  if (gReport) ReportTotals();
  std::abort();
}

void Require(bool holds, const char* what) {
  if (!holds) Fail(what);
}

void ReportTotals() {
  const auto n = [](std::uint64_t v) { return static_cast<unsigned long long>(v); };
  std::fprintf(stderr,
               "game fuzzer totals: %llu inputs, %llu ticks, %llu key-downs, %llu key-ups, "
               "%llu mouse presses, %llu pad events, %llu focus changes, %llu message boxes, "
               "%llu beeps, %llu sounds, %llu resizes, %llu rounds started, "
               "%llu rounds played again, %llu round ends replayed from recordings\n",
               n(gTotals.inputs), n(gTotals.ticks), n(gTotals.keyDowns), n(gTotals.keyUps),
               n(gTotals.mousePresses), n(gTotals.padEvents), n(gTotals.focusChanges),
               n(gTotals.boxes), n(gTotals.beeps), n(gTotals.sounds), n(gTotals.fits),
               n(gTotals.rounds), n(gTotals.replays), n(gTotals.recordedRounds));
}

void Trace(const char* what, long value = 0, long more = 0) {
  if (gTrace) std::fprintf(stderr, "op %d: %s %ld %ld\n", gWhere.operation, what, value, more);
}

// ---- what the game shows, compared across a tick ----

// A score label's text as a number: plain decimal digits, no sign, no leading zero.
std::int64_t ParseScore(const std::string& text) {
  if (text.empty() || text.size() > 18) Fail("score label \"" + text + "\" is not a number");
  if (text.size() > 1 && text[0] == '0') Fail("score label \"" + text + "\" has a leading zero");
  std::int64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') Fail("score label \"" + text + "\" is not a plain number");
    value = value * 10 + (c - '0');
  }
  return value;
}

struct Head {
  std::int16_t x, y, direction;
  bool dead;
};

struct Snapshot {
  int state;
  int playerCount;
  int pulseStep;
  std::array<std::int64_t, 4> scores;
  std::string caption;
  std::string label2;
  bool label2Visible;
  std::array<std::string, 4> queues;
  std::array<Head, 4> heads;
};

Snapshot Take(const Game& game) {
  const GameModel& m = game.Model();
  Snapshot s{};
  s.state = static_cast<int>(m.State);
  s.playerCount = m.PlayerCount;
  s.pulseStep = m.PulseStep;
  for (int p = 1; p <= 4; ++p) {
    const auto i = static_cast<std::size_t>(p - 1);
    s.scores[i] = ParseScore(game.Texts().Score[i]);
    const PlayerInfo& player = m.Players(p);
    s.queues[i] = player.KeyQueue;
    s.heads[i] = {player.X, player.Y, player.Direction, player.Dead};
  }
  s.caption = game.Texts().Caption;
  s.label2 = game.Texts().Label2;
  s.label2Visible = game.Texts().Label2Visible;
  return s;
}

constexpr int kIdle = static_cast<int>(GameState::Idle);
constexpr int kPlaying = static_cast<int>(GameState::Playing);
constexpr int kPaused = static_cast<int>(GameState::Paused);

constexpr const char* kCaptionIdle = "Zorbicle";
constexpr const char* kCaptionPlaying = "Zorbicle - Playing";
constexpr const char* kCaptionPaused = "Zorbicle - Paused - Press [SPACE] to continue...";

const char* CaptionOf(int state) {
  return state == kIdle ? kCaptionIdle : state == kPlaying ? kCaptionPlaying : kCaptionPaused;
}

// Leading repeats folded off a queue's front, as every key-down does.
void Fold(std::string& queue) {
  std::size_t repeats = 0;
  while (queue.size() - repeats > 1 && queue[repeats] == queue[repeats + 1]) ++repeats;
  queue.erase(0, repeats);
}

// How the message box answers once it is dismissed.
enum class BoxAnswer { kReleased, kUnchanged, kOneMoreKey, kAway };

// ---- the run of one input ----

class Session {
 public:
  Session() {
    std::string error;
    window_ = MainWindow::Create(test_support::PlainContent(), desktop_, error);
    if (window_ == nullptr) Fail("the window did not load: " + error);
    setup_.seed = kComputerSeed;
    StartMatch();
    if (!(window_->CurrentPlacement() == Placement{1, 0, 0})) Fail("the window opens misplaced");
    ReadArena(cells_, true);
    for (const Argb c : cells_) Require(c == kBackground, "the arena opens painted");
    // The window shows: fitted to its drawable and drawn, as the platform does.
    Fit(kFormWidth, kFormHeight);
    creditsLeft_ = window_->Painter().Left(ControlId::kCredits);
    caption_ = window_->Caption();
    Require(caption_ == kCaptionIdle, "the window opens with another caption");
    StartEvents();
  }

  bool WorkLeft() const { return work_ < kMaxWorkPerInput; }
  int HeldCount() const { return static_cast<int>(held_.count()); }

  // The held key with this index among those held, in order of place.
  int HeldKey(int index) const {
    for (int key = 0; key < kKeyPositions; ++key) {
      if (held_.test(static_cast<std::size_t>(key)) && index-- == 0) return key;
    }
    return -1;
  }

  // ---- the keyboard ----

  void KeyDown(int key, int shift) {
    if (!foreground_) return;  // keys go to the window in front
    const bool repeat = held_.test(static_cast<std::size_t>(key));
    held_.set(static_cast<std::size_t>(key));
    events_.emplace_back(KeyEvent{static_cast<KeyPosition>(key), true, repeat, shift, numLock_});
    ++gTotals.keyDowns;
    if (!repeat) pressed_.set(static_cast<std::size_t>(key));
    // Every key-down reaches the game's handler: a steering key queues its
    // turn while a round is playing, and every key-down folds the queues.
    std::optional<Turn> turn = TurnOfKey(key, numLock_);
    ExpectKeyDown(turn);
    // The window's own keys act once per press: F5 to F8 hand players 1 to 4
    // to the computer or back, F11 and Alt+Enter ask for fullscreen.
    // The window hands them over when its tick takes the events, so a skill
    // set between the press and the tick is the one they get.
    if (!repeat && key >= pos::kF5 && key <= pos::kF8) handOvers_.push_back(key - pos::kF5 + 1);
    if (!repeat && (key == pos::kF11 || ((shift & kAltBit) != 0 &&
                                         (key == pos::kReturn || key == pos::kKeypadEnter)))) {
      fullscreenToggled_ = !fullscreenToggled_;
    }
  }

  void KeyUp(int key) {
    if (!held_.test(static_cast<std::size_t>(key))) return;
    held_.reset(static_cast<std::size_t>(key));
    events_.emplace_back(KeyEvent{static_cast<KeyPosition>(key), false, false, 0, numLock_});
    ++gTotals.keyUps;
  }

  void LetGoOfAll() {
    for (int key = 0; key < kKeyPositions; ++key) KeyUp(key);
  }

  void SwitchNumLock() { numLock_ = !numLock_; }

  // Losing the focus lets go of every key, as the platform reports it; gaining
  // it presses none again.
  void SwitchFocus() {
    if (foreground_) LetGoOfAll();
    foreground_ = !foreground_;
    events_.emplace_back(FocusEvent{foreground_});
    ++gTotals.focusChanges;
  }

  // ---- the mouse ----

  // Only a right press with exactly Shift and Ctrl on the logo arms the
  // message, and beeps. The window takes a press where the logo is drawn
  // when the tick handles it, after any resize since.
  void MousePress(int button, int shift, int x, int y) {
    events_.emplace_back(MouseDownEvent{button, shift, x, y});
    ++gTotals.mousePresses;
    if (button == 2 && shift == (kShiftBit | kCtrlBit)) armingPresses_.push_back({x, y});
  }

  // A device pixel of the logo, or near it: (logoX, logoY) in the logo's own
  // pixels, sub the pixel within the scaled one.
  void LogoPixel(int logoX, int logoY, int sub, int& x, int& y) const {
    const int scale = placement_.scale;
    x = placement_.x + (kLogoLeft + logoX) * scale + sub % scale;
    y = placement_.y + (kLogoTop + logoY) * scale + (sub / 8) % scale;
  }

  int DrawableWidth() const { return drawableWidth_; }
  int DrawableHeight() const { return drawableHeight_; }

  // ---- pads ----

  void Pad(PadEvent::Kind kind, int id, PadButton button, int x, int y) {
    PadEvent event;
    event.kind = kind;
    event.pad = id;
    event.button = button;
    event.stickX = x;
    event.stickY = y;
    events_.emplace_back(event);
    ++gTotals.padEvents;
    PadTable::Pad* pad = pads_.Find(id);
    switch (kind) {
      case PadEvent::Kind::kAdded:
        // Whatever its lights showed before it came says nothing now.
        if (pad == nullptr) padArrivals_[id] = desktop_.padPlayers.size();
        pads_.Add(id);
        return;
      case PadEvent::Kind::kRemoved:
        pads_.Remove(id);
        return;
      case PadEvent::Kind::kButtonDown:
      case PadEvent::Kind::kButtonUp: {
        if (pad == nullptr) return;
        const bool down = kind == PadEvent::Kind::kButtonDown;
        if (button == PadButton::kStart) pad->start = down;
        if (button == PadButton::kBack) pad->back = down;
        // Pressed on a pad that steers, Start and Back count at the tick
        // however briefly they were held.
        if (down && pad->player != 0) {
          padStartPressed_ = padStartPressed_ || button == PadButton::kStart;
          padBackPressed_ = padBackPressed_ || button == PadButton::kBack;
        }
        const int heading = button == PadButton::kDpadUp      ? 1
                            : button == PadButton::kDpadRight ? 2
                            : button == PadButton::kDpadDown  ? 3
                            : button == PadButton::kDpadLeft  ? 4
                                                              : 0;
        if (down && heading != 0 && pad->player != 0) {
          ExpectKeyDown(Turn{pad->player, static_cast<char>('0' + heading)});
        }
        return;
      }
      case PadEvent::Kind::kStick: {
        if (pad == nullptr) return;
        const int heading = StickHeading(x, y, pad->stick);
        if (heading == pad->stick) return;  // one turn per push
        pad->stick = heading;
        if (heading != 0 && pad->player != 0) {
          ExpectKeyDown(Turn{pad->player, static_cast<char>('0' + heading)});
        }
        return;
      }
    }
  }

  // ---- the window ----

  void ChangeLayout(int which) {
    desktop_.keyNames.clear();
    for (std::size_t i = 0; i < kLegendKeys.size(); ++i) {
      // 0: a US keyboard; otherwise a name for each key from the list.
      if (which % 4 == 0) break;
      const char* name =
          kKeyNames[(static_cast<std::size_t>(which) + i * (which % 4)) % kKeyNames.size()];
      desktop_.keyNames.emplace_back(static_cast<KeyPosition>(kLegendKeys[i]), name);
    }
    for (std::size_t i = 0; i < kLegendKeys.size(); ++i) {
      const std::string name = desktop_.KeyName(static_cast<KeyPosition>(kLegendKeys[i]));
      expectedLegend_[i] = OneCharacter(name) ? name : kLegendLetters[i];
    }
    events_.emplace_back(KeymapEvent{});
  }

  // As the command line sets it: the skill F5 to F8 hand a player over at,
  // part of how the match starts, so only before its first tick.
  void SetComputerSkill(int player, Skill skill) {
    if (gWhere.tick > 0) return;
    setup_.skills[static_cast<std::size_t>(player - 1)] = skill;
    seats_.SetSkill(player, skill);
    StartMatch();
  }

  // Once the input is done: the recording of its people's ticks, decoded and
  // played through a match of its own, gives the same ticks and the same
  // arena at the end of every round.
  void ReplayRecording() {
    const std::string bytes = recordingBytes_ + encoder_.Finish();
    std::string error;
    const std::optional<recording::Recording> decoded = recording::Decode(bytes, error);
    if (!decoded) Fail("the input's recording does not decode: " + error);
    Require(decoded->complete, "the input's recording has no end mark");
    Require(decoded->header.setup == setup_, "the recording starts another match");
    Require(decoded->TickCount() == peopleTicks_.size(),
            "the recording holds another number of ticks than were handed to the match");
    Match replay(decoded->header.setup);
    std::size_t next = 0, rounds = 0;
    decoded->ForEachTick([&](const GameTick& tick) {
      if (!(tick == peopleTicks_[next])) {
        Fail("tick " + std::to_string(next) + " of the recording is not the tick recorded");
      }
      ++next;
      const MatchReport report = replay.Tick(tick);
      if (report.ran && replay.TheGame().Log().roundOver) {
        if (rounds >= roundEnds_.size() ||
            ArenaHash(replay.TheGame().Model()) != roundEnds_[rounds]) {
          Fail("round " + std::to_string(rounds + 1) +
               " of the recording's replay ends on another arena than it did live");
        }
        ++rounds;
      }
      return true;
    });
    Require(rounds == roundEnds_.size(), "the recording's replay decided fewer rounds");
    Require(replay.TheGame() == screen_->TheMatch().TheGame(),
            "the recording's replay ends in another game than the live one");
    gTotals.recordedRounds += rounds;
  }

  void AnswerBoxWith(BoxAnswer answer, int key) {
    boxAnswer_ = answer;
    boxKey_ = key;
  }

  // The drawable measures this much now: the content is fitted and presented
  // afresh, as the platform does.
  void Fit(int width, int height) {
    const int scale = std::max(1, std::min(width / kFormWidth, height / kFormHeight));
    const Placement expected{scale, std::max(0, (width - kFormWidth * scale) / 2),
                             std::max(0, (height - kFormHeight * scale) / 2)};
    const Placement placement = window_->Fit(width, height);
    if (!(placement == expected) || !(window_->CurrentPlacement() == expected)) {
      Fail("a drawable of " + std::to_string(width) + " x " + std::to_string(height) +
           " placed the window at scale " + std::to_string(placement.scale) + ", (" +
           std::to_string(placement.x) + ", " + std::to_string(placement.y) + ")");
    }
    placement_ = expected;
    drawableWidth_ = width;
    drawableHeight_ = height;
    const std::vector<Rect> drawn = window_->RedrawAll();
    work_ += kWholeDrawingWork * expected.scale * expected.scale;
    CheckFrame(drawn);
    CellColours now;
    ReadArena(now, true);
    // While a round is played again the arena shows that round, not the game.
    Require(now == (replay_ ? replayCells_ : cells_), "fitting the window changed the arena");
  }

  // What the ticks drew, part by part, is what drawing it all afresh draws.
  void CompareWithFreshDrawing() {
    const Image drawn = window_->Frame();
    const std::vector<Rect> areas = window_->RedrawAll();
    work_ += kWholeDrawingWork * placement_.scale * placement_.scale;
    CheckFrame(areas);
    Require(
        drawn.Width() == window_->Frame().Width() && drawn.Height() == window_->Frame().Height(),
        "drawing the window afresh changed its size");
    const Rect differences = Differences(drawn, window_->Frame());
    if (!differences.Empty()) {
      Fail("the window drawn part by part differs from the window drawn afresh in " +
           Describe(differences));
    }
  }

  // ---- the tick ----

  void Tick() {
    const Game& game = TheGame();
    const Snapshot before = Take(game);
    // F1's help is up until the next key pressed, which does nothing else:
    // its key-downs, F5 to F8 and F11 are dropped, and only keys still held
    // count at the tick. F1 puts it up, and a round playing then pauses.
    const bool helpCloses = helpUp_ && pressed_.any();
    const bool helpOpens = !helpCloses && pressed_.test(pos::kF1);
    if (helpCloses) {
      Trace("the help goes down");
      queues_ = queuesBeforePeople_;
      handOvers_.clear();
      fullscreenToggled_ = false;
    }
    helpUp_ = helpUp_ ? !helpCloses : helpOpens;
    // The keys as the tick reads them: held now, or pressed since the last
    // tick however briefly.
    Keys pressedOrHeld = KeysAtTick(!helpCloses);
    if (helpOpens && before.state == kPlaying) pressedOrHeld.p = true;

    // After a round's result R plays it again in the arena, with the game
    // standing still; R again or any command key stops it, and the tick goes
    // on as ever.
    const bool rPressed = pressed_.test(pos::kR) && !helpCloses;
    if (replay_ && StopsReplay(pressedOrHeld, rPressed || !handOvers_.empty())) {
      Trace("the round played again stops");
      replay_.reset();
    } else if (replay_ || (rPressed && !StopsReplay(pressedOrHeld, !handOvers_.empty()) &&
                           CanReplay(before))) {
      // R plays the round again unless a command of the game's comes with it.
      ReplayTick(before);
      return;
    }

    for (const auto& [x, y] : armingPresses_) {
      if (OnLogo(x, y)) {
        ++beepsDue_;
        armed_ = true;
      }
    }
    // The hidden message is due when armed, idle, in front, with the chord held.
    const bool boxDue = armed_ && before.state == kIdle && foreground_ && pressedOrHeld.q &&
                        pressedOrHeld.z && pressedOrHeld.x;
    const InputState now = Now();
    const int beepsBefore = desktop_.beeps;
    const std::size_t soundsBefore = desktop_.sounds.size();
    const std::size_t rumblesBefore = desktop_.rumbles.size();
    const std::size_t firstPeopleTick = peopleTicks_.size();

    for (const int player : std::exchange(handOvers_, {})) seats_.Toggle(player);
    WindowUpdate update = screen_->Tick(TickInput{std::move(events_), now});
    ++gTotals.ticks;
    ++gWhere.tick;
    work_ += placement_.scale * placement_.scale;

    Require(window_->HelpShown() == helpUp_, "F1's help shown other than F1 and the next key say");
    if (update.boxDue != boxDue) {
      Fail(boxDue ? "the chord, armed, idle and in front, showed no message"
                  : "the message box was shown without the chord, armed, idle and in front");
    }
    // The keys the game's tick saw: as read at the tick, or as the box left
    // them (what was pressed into the box went to the box).
    Keys keys = pressedOrHeld;
    const bool boxShown = update.boxDue;
    if (boxShown) {
      ++gTotals.boxes;
      update = AnswerBox(update, now);
      keys = KeysAtTick(false);
    }
    Require(desktop_.beeps - beepsBefore == beepsDue_,
            "beeps other than one for each right press with Shift+Ctrl on the logo");
    gTotals.beeps += static_cast<std::uint64_t>(beepsDue_);
    CheckGameTick(firstPeopleTick);

    const Snapshot after = Take(game);
    CheckState(game, after);
    CheckTransitions(before, after, keys);
    CheckQueues(before, after, keys);
    CheckArena(before, after, keys);
    CheckHeads(after);
    CheckPadLights();
    CheckRumbles(game, rumblesBefore);
    CheckScores(before, after, keys);
    CheckWindow(update, game, CaptionOf(after.state));
    Require(desktop_.humming == (window_->SoundOn() && after.state == kPlaying),
            "the engine hums other than while a round is played with the sounds on");
    Require(window_->SoundOn() || desktop_.sounds.size() == soundsBefore,
            "a sound played with the sounds off");
    gTotals.sounds += desktop_.sounds.size() - soundsBefore;
    for (int p = 1; p <= after.playerCount && after.state == kPlaying; ++p) {
      if (seats_.IsComputer(p) && !after.heads[static_cast<std::size_t>(p - 1)].dead) {
        work_ += kComputerWork;
      }
    }
    computerTurns_ = seats_.Decide(game.Model());
    CheckComputerTurns(computerTurns_);
    if (gTrace) {
      std::fprintf(
          stderr, "  tick %d: state %d, %d players, scores %s %s %s %s, queues %s %s %s %s%s\n",
          gWhere.tick, after.state, after.playerCount, game.Texts().Score[0].c_str(),
          game.Texts().Score[1].c_str(), game.Texts().Score[2].c_str(),
          game.Texts().Score[3].c_str(), after.queues[0].c_str(), after.queues[1].c_str(),
          after.queues[2].c_str(), after.queues[3].c_str(), boxShown ? ", message shown" : "");
    }
    StartEvents();
  }

 private:
  // The keys the game's tick may act on, as the fuzzer's model holds them.
  struct Keys {
    bool f2, f3, f4, space, p, f12, foreground;
    bool q, z, x;  // the hidden message's chord
    bool NewGame() const { return f2 || f3 || f4; }
  };

  const Game& TheGame() const { return screen_->TheMatch().TheGame(); }

  // A new match on the window, as the game starts one, its people's ticks
  // recorded as the game records them.
  void StartMatch() {
    screen_.emplace(*window_, desktop_, setup_,
                    [this](const GameTick& people, const Match& match, const MatchReport& report) {
                      Recorded(people, match, report);
                    });
    encoder_ = {};
    recordingBytes_ = encoder_.Start({"fuzz", setup_, 0, false});
    peopleTicks_.clear();
    roundEnds_.clear();
  }

  // Every tick the match is handed, once it has run.
  void Recorded(const GameTick& people, const Match& match, const MatchReport& report) {
    peopleTicks_.push_back(people);
    encoder_.Add(people);
    // About once a second, as the game's recorder flushes.
    if (peopleTicks_.size() % 20 == 0) recordingBytes_ += encoder_.Flush();
    if (report.ran && match.TheGame().Log().roundOver) {
      roundEnds_.push_back(ArenaHash(match.TheGame().Model()));
    }
  }

  // The game's tick reads the computer players' turns first, then the
  // people's key-downs in order; nothing else reaches the steering handler.
  void CheckGameTick(std::size_t firstPeopleTick) const {
    Require(peopleTicks_.size() > firstPeopleTick, "the match was handed no tick");
    std::vector<TickEvent> expected(computerTurns_.begin(), computerTurns_.end());
    for (const TickEvent& event : peopleTicks_[firstPeopleTick].events) {
      if (std::holds_alternative<zorbicle::KeyDown>(event)) expected.push_back(event);
    }
    Require(screen_->TheMatch().LastGameTick().events == expected,
            "the game's tick read other key-downs than the computer's turns and the people's");
  }

  // The box is shown: its title and text checked, the window drawn afresh
  // while it is up, and the rest of the tick run on the keyboard as the box
  // leaves it. Nothing of the tick is shown before the box is gone.
  WindowUpdate AnswerBox(const WindowUpdate& beforeBox, const InputState& now) {
    CheckBox();
    Require(window_->Painter().Left(ControlId::kCredits) == creditsLeft_,
            "the credits moved before the box was dismissed");
    CheckFrame(window_->RedrawAll());
    work_ += kWholeDrawingWork * placement_.scale * placement_.scale;
    const InputState answer = BoxAnswerFor(now);
    TakeBoxAnswer(answer);
    WindowUpdate rest = screen_->AfterBox(answer);
    if (rest.boxDue) Fail("the message box was shown more than once in a tick");
    rest.toggleFullscreen = beforeBox.toggleFullscreen;
    rest.captionChanged = rest.captionChanged || beforeBox.captionChanged;
    rest.changed.insert(rest.changed.begin(), beforeBox.changed.begin(), beforeBox.changed.end());
    return rest;
  }

  // ---- a round played again ----

  // A round has been decided and its result is showing.
  bool CanReplay(const Snapshot& now) const {
    return !roundEnds_.empty() && now.state == kIdle && now.label2Visible;
  }

  // R again, F5 to F8, or a command key held or pressed.
  static bool StopsReplay(const Keys& keys, bool windowKey) {
    return windowKey || keys.NewGame() || keys.space || keys.p || keys.f12;
  }

  // A tick of the round played again: the fuzzer plays its own copy of the
  // round beside the screen's. The game stands still and hears nothing of
  // the tick's input but the window's own keys; the arena shows the round as
  // it was, tick by tick, and the game again once it is over. Beeps are not
  // counted here: the screen leaves the logo gesture out with the rest.
  void ReplayTick(const Snapshot& before) {
    if (!replay_) {
      const std::optional<KeptRound>& round = screen_->TheMatch().LastRound();
      Require(round.has_value(), "a round was decided and not kept for playing again");
      replay_.emplace(*round);
      replayEnd_ = roundEnds_.back();
      ++gTotals.replays;
      work_ += kWipeWork;
    }
    const Game still = TheGame();
    const std::size_t rumblesBefore = desktop_.rumbles.size();
    // F5 to F8 stop a round played again; pressed with the R that starts
    // one, they are lost with the rest of that tick's input. Under F1's help
    // the round waits, and its engine is quiet.
    handOvers_.clear();
    if (!helpUp_) replay_->Step();
    if (gTrace) std::fprintf(stderr, "  tick %d: the round played again\n", gWhere.tick + 1);
    const WindowUpdate update = screen_->Tick(TickInput{std::move(events_), Now()});
    ++gTotals.ticks;
    ++gWhere.tick;
    work_ += placement_.scale * placement_.scale;

    Require(!update.boxDue, "the message box was asked for while a round is played again");
    Require(window_->HelpShown() == helpUp_, "F1's help shown other than F1 and the next key say");
    Require(!helpUp_ || !desktop_.humming, "the engine hums under the help");
    CheckPadLights();
    Require(desktop_.rumbles.size() == rumblesBefore, "a pad shook for a round played again");
    Require(TheGame() == still, "the game moved while a round was played again");
    Require(screen_->Replaying() == !replay_->Done(),
            "the round played again stopped at another tick than its last");
    CellColours now;
    ReadArena(now, true);
    if (replay_->Done()) {
      const Game& replayed = replay_->TheGame();
      Require(ArenaHash(replayed.Model()) == replayEnd_ && replayed.Texts().Label2 == before.label2,
              "the round played again ends otherwise than it did");
      replay_.reset();
      CheckWindow(update, TheGame(), CaptionOf(before.state));
      Require(now == cells_, "the arena does not show the game again after the round played again");
    } else {
      const GameModel& model = replay_->TheGame().Model();
      CheckWindow(update, replay_->TheGame(), display::kCaptionInstantReplay);
      for (int x = 1; x <= kColumns; ++x) {
        for (int y = 1; y <= kRows; ++y) {
          const std::optional<Rgb> colour = CellColour(model, x, y);
          const Argb expected = colour ? MakeArgb(colour->r, colour->g, colour->b) : kBackground;
          if (now[CellIndex(x, y)] != expected) {
            Fail("cell (" + std::to_string(x) + ", " + std::to_string(y) +
                 ") is not as the round played again shows it");
          }
        }
      }
      replayCells_ = now;
    }
    StartEvents();
  }

  InputState Now() const {
    InputState now;
    if (foreground_) now.held = held_;
    now.numLock = numLock_;
    now.foreground = foreground_;
    for (const PadTable::Pad& pad : pads_.All()) {
      if (pad.start || pad.back) now.pads.push_back({pad.id, pad.start, pad.back});
    }
    return now;
  }

  InputState BoxAnswerFor(const InputState& now) const {
    InputState answer = now;
    switch (boxAnswer_) {
      case BoxAnswer::kReleased:
        answer.held.reset();
        break;
      case BoxAnswer::kUnchanged:
        break;
      case BoxAnswer::kOneMoreKey:
        answer.held.set(static_cast<std::size_t>(boxKey_));
        break;
      case BoxAnswer::kAway:
        answer.held.reset();
        answer.foreground = false;
        break;
    }
    return answer;
  }

  // After the box the keyboard is as it answered: what was let go while it
  // was up is let go, what was pressed is held.
  void TakeBoxAnswer(const InputState& answer) {
    held_ = answer.held;
    if (foreground_ && !answer.foreground) {
      foreground_ = false;
      pendingFocusLoss_ = true;
    }
  }

  // What the game puts in the box the screen asks for.
  void CheckBox() {
    Require(MainWindow::HiddenMessageTitle() == "Message from the programmer...",
            "the message box has another title");
    const std::string& text = window_->HiddenMessage();
    if (text.empty()) Fail("the message box is empty");
    if (message_.empty()) message_ = text;
    Require(text == message_, "the message box shows another message than before");
  }

  // The polled keys are held by the keys, or by Start and Back of a pad
  // that steers a player once the tick's events are taken; with pressed,
  // also by a key-down since the last tick (repeats aside) and by Start and
  // Back pressed since on a pad that steered a player then.
  Keys KeysAtTick(bool pressed) const {
    const auto key = [this, pressed](int position) {
      const auto i = static_cast<std::size_t>(position);
      return (foreground_ && held_.test(i)) || (pressed && pressed_.test(i));
    };
    Keys keys{key(pos::kF2),  key(pos::kF3), key(pos::kF4), key(pos::kSpace), key(pos::kP),
              key(pos::kF12), foreground_,   key(pos::kQ),  key(pos::kZ),     key(pos::kX)};
    const std::vector<int> steering = pads_.Steering();
    for (const PadTable::Pad& pad : pads_.All()) {
      if (std::find(steering.begin(), steering.end(), pad.id) == steering.end()) continue;
      keys.space = keys.space || pad.start;
      keys.p = keys.p || pad.back;
    }
    if (pressed) {
      keys.space = keys.space || padStartPressed_;
      keys.p = keys.p || padBackPressed_;
      // Start with no game chosen starts one, for as many as there are pads
      // (two at least).
      const Game& game = TheGame();
      if (padStartPressed_ && game.Model().PlayerCount == 0 && game.State() == GameState::Idle) {
        const auto pads = steering.size();
        keys.f4 = keys.f4 || pads >= 4;
        keys.f3 = keys.f3 || pads == 3;
        keys.f2 = keys.f2 || pads <= 2;
      }
    }
    return keys;
  }

  bool OnLogo(int x, int y) const {
    const int dx = x - placement_.x, dy = y - placement_.y;
    if (dx < 0 || dy < 0) return false;
    const int wx = dx / placement_.scale, wy = dy / placement_.scale;
    return wx >= kLogoLeft && wx < kLogoLeft + kLogoWidth && wy >= kLogoTop &&
           wy < kLogoTop + kLogoHeight;
  }

  // A key-down reaches the game's handler: the turn queued while a round is
  // playing, then every queue's front folded.
  void ExpectKeyDown(std::optional<Turn> turn) {
    const bool playing = TheGame().State() == GameState::Playing;
    if (turn && playing) queues_[static_cast<std::size_t>(turn->player - 1)] += turn->digit;
    for (std::string& queue : queues_) Fold(queue);
  }

  // A new tick's events begin; the queues as the game holds them.
  void StartEvents() {
    events_.clear();
    if (pendingFocusLoss_) {
      events_.emplace_back(FocusEvent{false});
      pendingFocusLoss_ = false;
    }
    for (int p = 1; p <= 4; ++p) {
      queues_[static_cast<std::size_t>(p - 1)] = TheGame().Model().Players(p).KeyQueue;
    }
    beepsDue_ = 0;
    armingPresses_.clear();
    fullscreenToggled_ = false;
    pressed_.reset();
    padStartPressed_ = false;
    padBackPressed_ = false;
    // The computer players' turns go in first at the next tick, as key-downs.
    for (const zorbicle::KeyDown& turn : computerTurns_) ExpectKeyDown(TurnOfCode(turn.KeyCode));
    queuesBeforePeople_ = queues_;
  }

  // Reads the arena image a cell at a time (see ReadCells).
  void ReadArena(CellColours& cells, bool whole) const {
    const Image& image = window_->Canvas().Pixels();
    if (image.Width() != kCanvasWidth || image.Height() != kCanvasHeight) {
      Fail("the arena image measures " + std::to_string(image.Width()) + " x " +
           std::to_string(image.Height()));
    }
    if (const std::optional<Cell> cell = ReadCells(image, cells, whole)) {
      Fail("cell (" + std::to_string(cell->x) + ", " + std::to_string(cell->y) +
           ") is not of one colour all over");
    }
  }

  // ---- the checks ----

  // What holds after every tick.
  void CheckState(const Game& game, const Snapshot& now) const {
    Require(now.state == kIdle || now.state == kPlaying || now.state == kPaused,
            "the game state is none of Idle, Playing, Paused");
    if (now.caption != CaptionOf(now.state)) {
      Fail("caption \"" + now.caption + "\" in state " + std::to_string(now.state));
    }
    Require(now.pulseStep >= -8 && now.pulseStep <= 8, "PulseStep is outside -8..8");
    Require(now.playerCount == 0 || (now.playerCount >= 2 && now.playerCount <= 4),
            "PlayerCount is none of 0, 2, 3, 4");
    Require(now.state == kIdle || now.playerCount >= 2, "a round runs without players");
    if (now.label2Visible) {
      Require(now.state == kIdle, "the round result is shown while a round runs");
      bool known = now.label2 == "No-one wins!";
      for (int p = 1; p <= now.playerCount; ++p) {
        known = known || now.label2 == "Player " + std::to_string(p) + " wins!";
      }
      if (!known) Fail("the round result reads \"" + now.label2 + "\"");
    }
    for (const std::int64_t score : now.scores) {
      Require(score % 10 == 0, "a score is not a multiple of 10");
    }
    for (int p = 1; p <= 4; ++p) {
      for (const char c : game.Model().Players(p).KeyQueue) {
        if (c < '1' || c > '4') {
          Fail("player " + std::to_string(p) + "'s queue holds the character code " +
               std::to_string(static_cast<int>(c)));
        }
      }
    }
  }

  // Which keys may move the game from one state to another, and which must.
  void CheckTransitions(const Snapshot& before, const Snapshot& after, const Keys& keys) {
    if (before.state == kPaused) {
      Require(after.state == kPaused || keys.space, "a paused game left Paused without SPACE");
      if (keys.space) Require(after.state != kPaused, "SPACE held did not resume a paused game");
    }
    const bool startKey = keys.NewGame() || (keys.space && before.playerCount != 0);
    if (before.state == kIdle && after.state != kIdle) {
      Require(startKey, "a round started without F2, F3, F4 or SPACE after a game was chosen");
    }
    if (before.state == kIdle && startKey) {
      Require(after.state != kIdle || keys.f12,
              "F2, F3, F4 or SPACE after a game was chosen, held while idle, started no round");
      const int players = keys.f4 ? 4 : keys.f3 ? 3 : keys.f2 ? 2 : before.playerCount;
      Require(after.playerCount == (after.state == kIdle ? 0 : players),
              "a new round has another number of players than its key asks for");
      ++gTotals.rounds;
    }
    if (before.state == kPlaying && after.state == kPaused) {
      Require(keys.p || !keys.foreground, "a round paused without P or losing the focus");
    }
    if (before.state == kPlaying && (keys.p || !keys.foreground) && !keys.space) {
      Require(after.state == kPaused, "P held or the focus lost did not pause a round");
    }
    if (before.state != kIdle && after.state == kIdle && !keys.f12) {
      Require(after.label2Visible, "a round ended without F12 and without a result");
    }
    if (after.playerCount != before.playerCount) {
      Require(keys.NewGame() || keys.f12,
              "the number of players changed without F2, F3, F4 or F12");
    }
    // F12 is acted on unless the game is paused by then (a round may start
    // and pause in the tick before the reset step): the tick then ends reset.
    if (keys.f12 && after.state != kPaused) {
      Require(after.state == kIdle && after.playerCount == 0 && !after.label2Visible,
              "F12 did not leave the game reset");
      Require(after.scores == std::array<std::int64_t, 4>{}, "F12 left a score standing");
    }
    // The pulse steps once a tick while a round is playing, from 8 round to
    // -8, and starts at 0 with every round.
    int pulse = before.pulseStep;
    if (before.state == kPlaying) pulse = pulse == 8 ? -8 : pulse + 1;
    if (RoundStarted(before, after, keys)) pulse = 0;
    if (after.pulseStep != pulse) {
      Fail("PulseStep went from " + std::to_string(before.pulseStep) + " to " +
           std::to_string(after.pulseStep) + ", not " + std::to_string(pulse));
    }
    if (before.state == kIdle && after.label2Visible &&
        (!before.label2Visible || before.label2 != after.label2)) {
      Fail("a round was decided on the tick that started it");
    }
  }

  // A round started in this tick, seen or not: it may have been reset at
  // once by F12 in the same tick.
  bool RoundStarted(const Snapshot& before, const Snapshot& after, const Keys& keys) const {
    if (before.state != kIdle) return false;
    return after.state != kIdle ||
           (keys.f12 && (keys.NewGame() || (keys.space && before.playerCount != 0)));
  }

  // The heads moved in this tick: the round was playing at the movement step.
  static bool Moved(const Snapshot& before, const Snapshot& after) {
    return after.state == kPlaying ||
           (before.state != kIdle && after.state == kIdle && after.label2Visible);
  }

  // The queues hold the turns this tick's key-downs asked for, folded; a new
  // round empties its players' queues; each move takes one turn.
  void CheckQueues(const Snapshot& before, const Snapshot& after, const Keys& keys) {
    std::array<std::string, 4> expected = queues_;
    const int players = RoundStarted(before, after, keys) ? (keys.f4   ? 4
                                                             : keys.f3 ? 3
                                                             : keys.f2 ? 2
                                                                       : before.playerCount)
                                                          : 0;
    for (int p = 1; p <= players; ++p) expected[static_cast<std::size_t>(p - 1)].clear();
    if (Moved(before, after)) {
      for (int p = 1; p <= after.playerCount; ++p) {
        std::string& queue = expected[static_cast<std::size_t>(p - 1)];
        if (!queue.empty()) queue.erase(0, 1);
      }
    }
    for (std::size_t i = 0; i < 4; ++i) {
      if (after.queues[i] != expected[i]) {
        Fail("player " + std::to_string(i + 1) + "'s queue went from \"" + before.queues[i] +
             "\" to \"" + after.queues[i] + "\", not \"" + expected[i] + "\"");
      }
    }
  }

  // The arena image against the grid: a cell shows paint exactly when it
  // holds a player; paint goes only on a cell a live head has just entered,
  // in its player's colour at the tick's pulse; only a new round or F12
  // wipes the arena.
  void CheckArena(const Snapshot& before, const Snapshot& after, const Keys& keys) {
    // Every pixel is looked at every few ticks, and after every wipe.
    const bool wipeAllowed =
        RoundStarted(before, after, keys) || (keys.f12 && after.state != kPaused);
    if (wipeAllowed) work_ += kWipeWork;
    CellColours now;
    ReadArena(now, wipeAllowed || gWhere.tick % kWholeReadingEvery == 0);
    const GameModel& model = TheGame().Model();
    const auto cellName = [](int x, int y) {
      return "cell (" + std::to_string(x) + ", " + std::to_string(y) + ")";
    };
    // Plain pointers: this loop runs over every cell after every tick.
    const Argb* shown = now.data();
    const Argb* was = cells_.data();
    int painted = 0;
    for (int x = 1; x <= kColumns; ++x) {
      for (int y = 1; y <= kRows; ++y) {
        const std::size_t i = CellIndex(x, y);
        const int cell = model.Arena(x, y);
        if (cell < 0 || cell > after.playerCount) {
          Fail(cellName(x, y) + " holds " + std::to_string(cell) + " in a game of " +
               std::to_string(after.playerCount));
        }
        const bool shows = shown[i] != kBackground;
        if ((cell != 0) != shows) {
          Fail(cellName(x, y) + " holds " + std::to_string(cell) +
               (cell != 0 ? " but shows no paint" : " but shows paint"));
        }
        if (was[i] != kBackground && !shows && !wipeAllowed) {
          Fail(cellName(x, y) + " was wiped without a new round or F12");
        }
        // Everything shown after a wipe was painted since; otherwise what changed.
        const bool paintedNow = wipeAllowed ? shows : shown[i] != was[i];
        if (!paintedNow) continue;
        ++painted;
        if (!CellIsWhole(window_->Canvas().Pixels(), x, y)) {
          Fail(cellName(x, y) + " is not of one colour all over");
        }
        if (!wipeAllowed && was[i] != kBackground) Fail(cellName(x, y) + " was painted over");
        int player = 0;
        for (int p = 1; p <= after.playerCount; ++p) {
          const Head& head = after.heads[static_cast<std::size_t>(p - 1)];
          if (!head.dead && head.x == x && head.y == y) player = p;
        }
        if (player == 0) Fail(cellName(x, y) + " was painted where no live head stands");
        if (shown[i] != PlayerColourAt(player, after.pulseStep)) {
          Fail(cellName(x, y) + " was painted in another colour than player " +
               std::to_string(player) + "'s at pulse step " + std::to_string(after.pulseStep));
        }
      }
    }
    if (painted > after.playerCount) {
      Fail(std::to_string(painted) + " cells painted in one tick by " +
           std::to_string(after.playerCount) + " players");
    }
    cells_ = now;
  }

  // Each pad was last told, since it came, the player it steers (0 while it
  // waits), in that player's colour.
  void CheckPadLights() const {
    for (const PadTable::Pad& pad : pads_.All()) {
      std::optional<int> told;
      Rgb colour{};
      for (std::size_t i = padArrivals_.at(pad.id); i < desktop_.padPlayers.size(); ++i) {
        const RecordingDesktop::PadPlayer& shown = desktop_.padPlayers[i];
        if (shown.pad == pad.id) std::tie(told, colour) = std::pair{shown.player, shown.colour};
      }
      Require(told.has_value(), "a pad came and its lights were never told whom it steers");
      Require(*told == pad.player, "a pad's lights show another player than it steers");
      Require(*told == 0 || colour == kPlayerColours[static_cast<std::size_t>(*told - 1)],
              "a pad's light is not its player's colour");
    }
  }

  // The pads shaken since `from` are those of the players who crashed in the
  // game's tick, one each.
  void CheckRumbles(const Game& game, std::size_t from) const {
    std::vector<int> shaken(desktop_.rumbles.begin() + static_cast<std::ptrdiff_t>(from),
                            desktop_.rumbles.end());
    std::vector<int> crashed;
    for (const PadTable::Pad& pad : pads_.All()) {
      if (pad.player != 0 && game.Log().crashed[static_cast<std::size_t>(pad.player - 1)])
        crashed.push_back(pad.id);
    }
    std::sort(shaken.begin(), shaken.end());
    std::sort(crashed.begin(), crashed.end());
    Require(shaken == crashed, "pads shook other than those of the players who crashed");
  }

  // While a round runs at least two heads are alive, each inside the arena on
  // a taken cell that shows its own colour.
  void CheckHeads(const Snapshot& now) const {
    if (now.state == kIdle) return;
    const GameModel& model = TheGame().Model();
    int alive = 0;
    for (int p = 1; p <= now.playerCount; ++p) {
      const Head& head = now.heads[static_cast<std::size_t>(p - 1)];
      if (head.dead) continue;
      ++alive;
      if (now.state != kPlaying) continue;
      if (!ArenaGrid::Contains(head.x, head.y)) {
        Fail("player " + std::to_string(p) + " is alive at (" + std::to_string(head.x) + ", " +
             std::to_string(head.y) + "), outside the arena");
      }
      if (model.Arena(head.x, head.y) == 0) {
        Fail("player " + std::to_string(p) + "'s live head stands on an empty cell");
      }
      const Argb shown = cells_[CellIndex(head.x, head.y)];
      bool own = false;
      for (int level = 0; level <= 8; ++level) own = own || shown == PlayerColourAt(p, level);
      if (!own) Fail("player " + std::to_string(p) + "'s live head stands on another colour");
    }
    if (alive < 2) Fail("a round goes on with " + std::to_string(alive) + " head(s) alive");
  }

  // Scores only grow, by 10 for a move and 1000 more for the winner, except
  // that F2, F3, F4 and F12 may set them back to 0 (and the new round's
  // first move may then add 10).
  void CheckScores(const Snapshot& before, const Snapshot& after, const Keys& keys) const {
    const bool decided = before.state != kIdle && after.state == kIdle && after.label2Visible;
    int winner = 0;
    if (decided) {
      for (int p = 1; p <= after.playerCount; ++p) {
        if (after.label2 == "Player " + std::to_string(p) + " wins!") winner = p;
      }
    }
    int bonuses = 0;
    for (int p = 1; p <= 4; ++p) {
      const auto i = static_cast<std::size_t>(p - 1);
      const std::int64_t gain = after.scores[i] - before.scores[i];
      const auto broken = [&](const std::string& why) {
        Fail("player " + std::to_string(p) + "'s score went from " +
             std::to_string(before.scores[i]) + " to " + std::to_string(after.scores[i]) + why);
      };
      if (gain < 0) {
        if (!(keys.NewGame() || keys.f12)) broken(" on a tick without F2, F3, F4 or F12");
        if (after.scores[i] > 10) broken(", not back to 0");
        continue;
      }
      if (gain != 0 && gain != 10 && gain != 1010) broken(" in one tick");
      if (gain != 0 && p > after.playerCount) broken(", not being in the game");
      if ((gain == 1010) != (p == winner)) broken(" in the tick of the round's result");
      if (gain == 1010) ++bonuses;
    }
    Require(bonuses <= 1, "more than one winner's bonus in one tick");
  }

  // What the tick hands the screen, and the window's labels against the game
  // it shows.
  void CheckWindow(const WindowUpdate& update, const Game& shown, const std::string& caption) {
    if (update.caption != caption) {
      Fail("the window's caption reads \"" + update.caption + "\", not \"" + caption + "\"");
    }
    Require(update.caption == window_->Caption(), "the tick hands on another caption than shown");
    Require(update.captionChanged == (update.caption != caption_),
            "the caption was said to change when it did not, or not when it did");
    caption_ = update.caption;
    Require(update.roundRunning == (shown.State() == GameState::Playing),
            "the screen is kept awake other than while a round is playing");
    Require(update.toggleFullscreen == fullscreenToggled_,
            "fullscreen asked for other than by an odd number of F11 or Alt+Enter presses");
    CheckFrame(update.changed);

    const display::WindowPainter& painter = window_->Painter();
    Require(painter.Text(ControlId::kResult) == shown.Texts().Label2 &&
                painter.Visible(ControlId::kResult) == shown.Texts().Label2Visible,
            "the result label is not the game's result");
    for (int p = 1; p <= 4; ++p) {
      const std::string& score = shown.Texts().Score[static_cast<std::size_t>(p - 1)];
      Require(painter.Text(display::ScoreOf(p)) == score, "a score label is not the game's score");
    }
    for (std::size_t i = 0; i < kLegendKeys.size(); ++i) {
      if (painter.Text(display::LegendKey(static_cast<int>(i))) != expectedLegend_[i]) {
        Fail("the legend shows \"" + painter.Text(display::LegendKey(static_cast<int>(i))) +
             "\" for key " + kLegendLetters[i] + ", not \"" + expectedLegend_[i] + "\"");
      }
    }
    for (int n = 1; n <= 4; ++n) {
      Require(screen_->TheMatch().Seats().IsComputer(n) == seats_.IsComputer(n),
              "a player is steered by the computer other than F5 to F8 said");
      Require(painter.Visible(display::ComputerOf(n)) == seats_.IsComputer(n),
              "the legend says \"Computer\" other than for the computer's players");
    }
    // The credits move 4 pixels left every tick, in every state, and come
    // back at the strip's right end once wholly past its left end.
    const int moved = creditsLeft_ - 4;
    const int expected = moved < -painter.Width(ControlId::kCredits) ? kCreditsStrip : moved;
    const int left = painter.Left(ControlId::kCredits);
    if (left != expected) {
      Fail("the credits moved from " + std::to_string(creditsLeft_) + " to " +
           std::to_string(left) + ", not " + std::to_string(expected));
    }
    creditsLeft_ = left;
  }

  // A computer player asks for at most one turn a tick, with its own steering
  // key, only while a round it plays in is being played and its head lives,
  // never for the heading it has nor for the way back.
  void CheckComputerTurns(const std::vector<zorbicle::KeyDown>& turns) const {
    const GameModel& model = TheGame().Model();
    std::array<bool, 4> turned{};
    for (const zorbicle::KeyDown& input : turns) {
      const std::optional<Turn> turn = TurnOfCode(input.KeyCode);
      if (!turn || input.Shift != 0) {
        Fail("a computer player pressed key code " + std::to_string(input.KeyCode) + " with " +
             std::to_string(input.Shift));
      }
      const std::string who = "computer player " + std::to_string(turn->player);
      if (!seats_.IsComputer(turn->player)) Fail(who + " steers, yet is a person");
      if (turned[static_cast<std::size_t>(turn->player - 1)]) Fail(who + " turned twice at once");
      turned[static_cast<std::size_t>(turn->player - 1)] = true;
      if (model.State != GameState::Playing || turn->player > model.PlayerCount) {
        Fail(who + " turned with no round of its being played");
      }
      const PlayerInfo& player = model.Players(turn->player);
      if (player.Dead) Fail(who + " turned a dead head");
      const int heading = turn->digit - '0';
      if (heading == player.Direction || (heading + 1) % 4 + 1 == player.Direction) {
        Fail(who + " asked for heading " + std::to_string(heading) + " while heading " +
             std::to_string(player.Direction));
      }
    }
  }

  // Every area drawn lies in the frame, which is the window at its scale.
  void CheckFrame(const std::vector<Rect>& areas) const {
    const Image& frame = window_->Frame();
    Require(frame.Width() == kFormWidth * placement_.scale &&
                frame.Height() == kFormHeight * placement_.scale,
            "the frame is not the window at its scale");
    for (const Rect& area : areas) {
      if (area.Empty() || area.x < 0 || area.y < 0 || area.Right() > frame.Width() ||
          area.Bottom() > frame.Height()) {
        Fail("an area drawn, (" + std::to_string(area.x) + ", " + std::to_string(area.y) + ") " +
             std::to_string(area.w) + " x " + std::to_string(area.h) + ", is not in the frame");
      }
    }
  }

  RecordingDesktop desktop_;
  std::unique_ptr<MainWindow> window_;
  MatchSetup setup_;
  std::optional<PlayScreen> screen_;
  // The computer players as F5 to F8 hand them over: the game's own, run
  // beside the match's on the same model, to know which turns they ask for.
  ComputerSeats seats_{kComputerSeed};
  std::vector<zorbicle::KeyDown> computerTurns_;  // asked for after the last tick

  // The match's recording as the game writes it, and what it must replay.
  recording::Encoder encoder_;
  std::string recordingBytes_;
  std::vector<GameTick> peopleTicks_;
  std::vector<std::string> roundEnds_;  // the arena's hash at the end of each round

  // The round played again with R, as the fuzzer plays it beside the screen.
  std::optional<RoundReplay> replay_;
  std::string replayEnd_;  // the arena's hash when that round ended

  // The platform as the fuzzer drives it.
  std::bitset<kKeyPositions> held_;
  bool foreground_ = true;
  bool numLock_ = true;
  bool pendingFocusLoss_ = false;
  std::bitset<kKeyPositions> pressed_;  // key-downs since the last tick, repeats aside
  bool helpUp_ = false;                 // F1's help over the arena
  bool padStartPressed_ = false;        // on a pad steering a player, since the last tick
  bool padBackPressed_ = false;
  PadTable pads_;
  // By pad: where in the desktop's record of the pads' lights its last
  // arrival begins.
  std::map<int, std::size_t> padArrivals_;
  Placement placement_{1, 0, 0};
  int drawableWidth_ = kFormWidth;
  int drawableHeight_ = kFormHeight;
  BoxAnswer boxAnswer_ = BoxAnswer::kReleased;
  int boxKey_ = pos::kF3;
  std::vector<InputEvent> events_;

  // What the game must make of it.
  std::array<std::string, 4> queues_;
  std::array<std::string, 4> queuesBeforePeople_;   // queues_ with the computer's turns alone
  std::vector<std::pair<int, int>> armingPresses_;  // right, Shift+Ctrl: where
  int beepsDue_ = 0;
  bool armed_ = false;
  bool fullscreenToggled_ = false;
  std::vector<int> handOvers_;  // F5 to F8 pressed since the last tick, by player
  std::array<std::string, 8> expectedLegend_{"W", "S", "A", "D", "I", "K", "J", "L"};

  int work_ = 0;  // as kMaxWorkPerInput counts it

  // What the last tick left: the game's arena, and the round played again's
  // while one is.
  CellColours cells_{};
  CellColours replayCells_{};
  int creditsLeft_ = 0;
  std::string caption_;
  std::string message_;
};

// A press of any button, with modifiers, on the logo or next to it, anywhere
// in the drawable, or anywhere at all.
void MousePress(FuzzedDataProvider& data, Session& session) {
  constexpr std::array<int, 8> kButtons{1, 2, 4, 2, 1, 0, 3, 8};
  const int button = kButtons[data.ConsumeIntegralInRange<std::size_t>(0, kButtons.size() - 1)];
  const int shift = data.ConsumeIntegralInRange<int>(0, 7);
  int x = 0, y = 0;
  switch (data.ConsumeIntegralInRange<int>(0, 2)) {
    case 0: {
      const int logoX = data.ConsumeIntegralInRange<int>(-4, kLogoWidth + 3);
      const int logoY = data.ConsumeIntegralInRange<int>(-4, kLogoHeight + 3);
      session.LogoPixel(logoX, logoY, data.ConsumeIntegral<std::uint8_t>(), x, y);
      break;
    }
    case 1:
      x = data.ConsumeIntegralInRange<int>(0, std::max(0, session.DrawableWidth() - 1));
      y = data.ConsumeIntegralInRange<int>(0, std::max(0, session.DrawableHeight() - 1));
      break;
    default:
      x = data.ConsumeIntegral<std::int16_t>();
      y = data.ConsumeIntegral<std::int16_t>();
      break;
  }
  Trace("mouse press", button * 100 + shift, static_cast<long>(x) * 100000 + y);
  session.MousePress(button, shift, x, y);
}

// One axis of a stick: one byte picks a place along it, from the centre
// through the dead zone to the ends, or two more bytes give any.
int StickPosition(FuzzedDataProvider& data) {
  constexpr std::array<int, 15> kPlaces{0,      4000,  -4000,  9000,  -9000,  12000, -12000, 15000,
                                        -15000, 20000, -20000, 30000, -30000, 32767, -32768};
  const auto pick = data.ConsumeIntegral<std::uint8_t>();
  if (pick < kPlaces.size() * 16) return kPlaces[pick % kPlaces.size()];
  return data.ConsumeIntegral<std::int16_t>();
}

// One byte: which of six pads and what it does (added, removed, a button
// down or up, the stick moved); then which button, or where the stick is.
void PadOperation(FuzzedDataProvider& data, Session& session) {
  const auto what = data.ConsumeIntegralInRange<int>(0, 29);
  const int pad = what % 6;
  const auto kind = static_cast<PadEvent::Kind>(what / 6);
  PadButton button = PadButton::kOther;
  int x = 0, y = 0;
  if (kind == PadEvent::Kind::kButtonDown || kind == PadEvent::Kind::kButtonUp) {
    button = static_cast<PadButton>(data.ConsumeIntegralInRange<int>(0, 6));
  } else if (kind == PadEvent::Kind::kStick) {
    x = StickPosition(data);
    y = StickPosition(data);
  }
  Trace("pad and what", pad * 10 + static_cast<int>(kind),
        kind == PadEvent::Kind::kStick ? x * 100000L + y : static_cast<long>(button));
  session.Pad(kind, pad, button, x, y);
}

void Run(FuzzedDataProvider& data) {
  Session session;
  for (gWhere.operation = 0;
       gWhere.operation < kMaxOperations && data.remaining_bytes() > 0 && session.WorkLeft();
       ++gWhere.operation) {
    const auto op = data.ConsumeIntegral<std::uint8_t>();
    if (op < 64) {
      const int key =
          kSteeringKeys[data.ConsumeIntegralInRange<std::size_t>(0, kSteeringKeys.size() - 1)];
      Trace("press steering key", key);
      session.KeyDown(key, 0);
    } else if (op < 88) {
      const int key =
          kOtherKeys[data.ConsumeIntegralInRange<std::size_t>(0, kOtherKeys.size() - 1)];
      const int shift = data.ConsumeIntegralInRange<int>(0, 7);
      Trace("press key", key, shift);
      session.KeyDown(key, shift);
    } else if (op < 96) {
      const int key = data.ConsumeIntegralInRange<int>(0, kKeyPositions - 1);
      const int shift = data.ConsumeIntegralInRange<int>(0, 7);
      Trace("press any key", key, shift);
      session.KeyDown(key, shift);
    } else if (op < 120) {
      const auto index = data.ConsumeIntegral<std::uint8_t>();
      if (session.HeldCount() == 0) continue;
      const int key = session.HeldKey(index % session.HeldCount());
      Trace("let go", key);
      session.KeyUp(key);
    } else if (op < 136) {
      const int key = ListedKey(data.ConsumeIntegralInRange<std::size_t>(0, kListedKeys - 1));
      Trace("tap", key);
      session.KeyDown(key, 0);
      session.KeyUp(key);
    } else if (op < 142) {
      const auto index = data.ConsumeIntegral<std::uint8_t>();
      if (session.HeldCount() == 0) continue;
      const int key = session.HeldKey(index % session.HeldCount());
      Trace("auto-repeat", key);
      session.KeyDown(key, 0);
    } else if (op < 146) {
      Trace("let go of all keys");
      session.LetGoOfAll();
    } else if (op < 150) {
      Trace("NUM LOCK");
      session.SwitchNumLock();
    } else if (op < 156) {
      Trace("focus");
      session.SwitchFocus();
    } else if (op < 164) {
      MousePress(data, session);
    } else if (op < 180) {
      PadOperation(data, session);
    } else if (op < 182) {
      const auto layout = data.ConsumeIntegral<std::uint8_t>();
      Trace("layout", layout);
      session.ChangeLayout(layout);
    } else if (op < 184) {
      const auto how = static_cast<BoxAnswer>(data.ConsumeIntegralInRange<int>(0, 3));
      const int key =
          kOtherKeys[data.ConsumeIntegralInRange<std::size_t>(0, kOtherKeys.size() - 1)];
      Trace("box answers", static_cast<int>(how), key);
      session.AnswerBoxWith(how, key);
    } else if (op < 186) {
      const int width = data.ConsumeIntegralInRange<int>(0, kMaxDrawableWidth);
      const int height = data.ConsumeIntegralInRange<int>(0, kMaxDrawableHeight);
      Trace("fit", width, height);
      session.Fit(width, height);
      ++gTotals.fits;
    } else if (op < 187) {
      Trace("draw afresh");
      session.CompareWithFreshDrawing();
    } else if (op < 188) {
      // The hard player thinks for milliseconds a tick here: left to its own tests.
      const int which = data.ConsumeIntegralInRange<int>(0, 7);
      Trace("computer skill", which % 4 + 1, which / 4);
      session.SetComputerSkill(which % 4 + 1, static_cast<Skill>(which / 4));
    } else if (op < 236) {
      Trace("tick");
      session.Tick();
    } else {
      const int ticks = data.ConsumeIntegralInRange<int>(2, 1024);
      Trace("ticks", ticks);
      for (int t = 0; t < ticks && session.WorkLeft(); ++t) session.Tick();
    }
  }
  session.ReplayRecording();
}

}  // namespace
}  // namespace zorbicle::fuzz

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  if (const char* report = std::getenv("FUZZ_TICK_REPORT");
      report != nullptr && *report != '\0' && std::string(report) != "0") {
    zorbicle::fuzz::gReport = true;
    std::atexit(zorbicle::fuzz::ReportTotals);
  }
  if (const char* trace = std::getenv("FUZZ_TRACE");
      trace != nullptr && std::string(trace) == "1") {
    zorbicle::fuzz::gTrace = true;
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  ++zorbicle::fuzz::gTotals.inputs;
  zorbicle::fuzz::gWhere = {};
  FuzzedDataProvider data(bytes, size);
  try {
    zorbicle::fuzz::Run(data);
  } catch (const std::exception& e) {
    zorbicle::fuzz::Fail(std::string("the game threw: ") + e.what());
  }
  return 0;
}
