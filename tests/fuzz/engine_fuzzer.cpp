// Fuzzes the game engine with what the window can throw at it: key-downs of
// any code, keys held and let go between ticks, the window losing and gaining
// the foreground, and ticks, one at a time or in long runs. After every tick
// and every key-down it checks what must always hold and aborts with a message
// when something does not.
//
// An input is read as a list of operations; each starts with one byte:
//
//   0..79     key-down of a steering key          + 1 byte: which of the 17
//   80..107   key-down of a command or nearby key + 1 byte: which of the list
//   108..119  key-down of any code                + 2 bytes code, 2 bytes shift
//   120..167  hold or let go of a key             + 1 byte: which of the list
//   168..173  let go of every key
//   174..181  window loses or regains the foreground
//   182..235  one tick
//   236..255  a run of ticks                      + 2 bytes: 2..1024 ticks
//
// (FuzzedDataProvider reads integers from the end of the input backwards;
// make_corpus.py writes the seeds that way.)
//
// FUZZ_TICK_REPORT=1 prints how many inputs, ticks and key-downs a process
// ran when it exits; FUZZ_TRACE=1 prints every operation as it is decoded.
#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "engine/canvas.h"
#include "engine/game.h"
#include "engine/input.h"
#include "engine/model.h"

// The checks run after every tick over the whole arena. Left out of the
// coverage instrumentation and the sanitizer's dynamic type checks (which
// would hash a type on every call into the canvas), they cost a fraction;
// the engine's own coverage is what steers the fuzzer.
#define CHECKER __attribute__((no_sanitize("coverage", "vptr")))

namespace {

using zorbicle::Game;
using zorbicle::GameState;
using zorbicle::Rgb;

constexpr int kColumns = 80;
constexpr int kRows = 50;
constexpr int kCell = 6;
constexpr int kCanvasWidth = kColumns * kCell;  // 480
constexpr int kCanvasHeight = kRows * kCell;    // 300

// One input stays small enough to run in well under a second.
constexpr int kMaxOperations = 4096;
constexpr int kMaxTicksPerInput = 8192;

// Key codes, written out here rather than taken from the engine so that a slip
// in its tables shows.
constexpr int kSpace = 32, kP = 80, kF2 = 113, kF3 = 114, kF4 = 115, kF12 = 123;

struct Steering {
  int code;
  int player;
  char turn;
};

// W D S A for player 1, I L K J for player 2, the arrows for player 3 and
// keypad 8 6 5 2 4 for player 4 (5 and 2 both down).
// clang-format off
constexpr std::array<Steering, 17> kSteering{{
    {87, 1, '1'},  {68, 1, '2'},  {83, 1, '3'},  {65, 1, '4'},
    {73, 2, '1'},  {76, 2, '2'},  {75, 2, '3'},  {74, 2, '4'},
    {38, 3, '1'},  {39, 3, '2'},  {40, 3, '3'},  {37, 3, '4'},
    {104, 4, '1'}, {102, 4, '2'}, {101, 4, '3'}, {98, 4, '3'}, {100, 4, '4'},
}};
// clang-format on

// Command keys and their neighbours: F1, F5, F11, Q, keypad 0/1/3/7/9, the
// keys either side of the arrows (Home, Select), and codes no key has.
constexpr std::array<int, 19> kOtherKeyDowns{kF2, kF3, kF4, kSpace, kP,  kF12, 112, 116, 122, 81,
                                             96,  97,  99,  103,    105, 36,   41,  0,   255};

// Keys that may be held through ticks: the six the tick polls, and some it
// must not react to.
constexpr std::array<int, 13> kHoldable{kF2, kF3, kF4, kSpace, kP, kF12, 87,
                                        38,  104, 112, 116,    81, 0};

constexpr std::array<Rgb, 4> kFullColours{
    {{0, 255, 0}, {255, 128, 255}, {0, 255, 255}, {255, 255, 0}}};

// A full component of 255 or 128 (or 0) at pulse level |PulseStep|.
CHECKER std::uint8_t Dimmed(std::uint8_t full, int level) {
  switch (full) {
    case 255:
      return static_cast<std::uint8_t>(159 + 12 * level);
    case 128:
      return static_cast<std::uint8_t>(80 + 6 * level);
    default:
      return 0;
  }
}

CHECKER Rgb PlayerColourAt(int player, int pulseStep) {
  const Rgb full = kFullColours[static_cast<std::size_t>(player - 1)];
  const int level = pulseStep < 0 ? -pulseStep : pulseStep;
  return {Dimmed(full.r, level), Dimmed(full.g, level), Dimmed(full.b, level)};
}

// ---- totals and failure reports ----

std::uint64_t gInputs = 0;
std::uint64_t gTicks = 0;
std::uint64_t gKeyDowns = 0;
bool gTrace = false;

struct Where {
  int operation = 0;
  int tick = 0;  // ticks so far in this input
} gWhere;

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "\nINVARIANT BROKEN in operation %d (tick %d of the input): %s\n",
               gWhere.operation, gWhere.tick, what.c_str());
  std::abort();
}

void Require(bool holds, const char* what) {
  if (!holds) Fail(what);
}

void ReportTotals() {
  std::fprintf(stderr, "engine fuzzer totals: %llu inputs, %llu ticks, %llu key-downs\n",
               static_cast<unsigned long long>(gInputs), static_cast<unsigned long long>(gTicks),
               static_cast<unsigned long long>(gKeyDowns));
}

// ---- the keyboard and the canvas ----

class HeldKeys final : public zorbicle::PolledInput {
 public:
  bool KeyIsDown(int keyNumber) const override {
    return keyNumber >= 0 && keyNumber < static_cast<int>(held_.size()) &&
           held_[static_cast<std::size_t>(keyNumber)];
  }
  bool IsForeground() const override { return foreground; }

  void Toggle(int code) { held_[static_cast<std::size_t>(code)] ^= true; }
  void ReleaseAll() { held_.fill(false); }

  bool foreground = true;

 private:
  std::array<bool, 256> held_{};
};

// The canvas as the arena sees it: every box must be exactly one cell on the
// 480 x 300 canvas, so the image is kept a cell at a time. A cell counts as
// painted when its generation is the current one; a clear starts a new
// generation, so it costs nothing.
class CellCanvas final : public zorbicle::ArenaCanvas {
 public:
  void Watch(const Game& game) { game_ = &game; }

  void BeginTick() {
    inTick_ = true;
    boxesThisTick = 0;
    clearsThisTick = 0;
  }
  void EndTick() { inTick_ = false; }

  void Clear() override {
    Require(inTick_, "the canvas was cleared outside a tick");
    ++clearsThisTick;
    ++generation_;
  }

  CHECKER void Box(int x1, int y1, int x2, int y2, Rgb colour) override {
    Require(inTick_, "a box was painted outside a tick");
    ++boxesThisTick;
    const auto box = [&] {
      return "box (" + std::to_string(x1) + ", " + std::to_string(y1) + ")-(" + std::to_string(x2) +
             ", " + std::to_string(y2) + ")";
    };
    if (x1 < 0 || y1 < 0 || x2 >= kCanvasWidth || y2 >= kCanvasHeight || x1 > x2 || y1 > y2) {
      Fail(box() + " does not lie on the canvas");
    }
    if (x1 % kCell != 0 || y1 % kCell != 0 || x2 - x1 != kCell - 1 || y2 - y1 != kCell - 1) {
      Fail(box() + " is not one cell");
    }
    // The cell has just been written with the number of the player who entered it.
    const int x = x1 / kCell + 1;
    const int y = y1 / kCell + 1;
    const auto cell = [&] { return "cell (" + std::to_string(x) + ", " + std::to_string(y) + ")"; };
    const int player = game_->Model().Arena(x, y);
    if (player < 1 || player > 4) Fail(cell() + " was painted but holds " + std::to_string(player));
    const int pulse = game_->Model().PulseStep;
    if (!(colour == PlayerColourAt(player, pulse))) {
      Fail(cell() + " was painted in another colour than player " + std::to_string(player) +
           "'s at pulse step " + std::to_string(pulse));
    }
    Paint& paint = At(x, y);
    if (paint.generation == generation_) Fail(cell() + " was painted twice since the last clear");
    paint = {generation_, colour};
  }

  CHECKER bool Painted(int x, int y) const { return At(x, y).generation == generation_; }
  CHECKER Rgb ColourOf(int x, int y) const { return At(x, y).colour; }

  int boxesThisTick = 0;
  int clearsThisTick = 0;

 private:
  struct Paint {
    std::uint64_t generation;
    Rgb colour;
  };
  // Column by column, as the checks walk the arena.
  CHECKER __attribute__((always_inline)) Paint& At(int x, int y) {
    return cells_[static_cast<std::size_t>((x - 1) * kRows + y - 1)];
  }
  CHECKER __attribute__((always_inline)) const Paint& At(int x, int y) const {
    return cells_[static_cast<std::size_t>((x - 1) * kRows + y - 1)];
  }

  std::array<Paint, kColumns * kRows> cells_{};
  std::uint64_t generation_ = 1;
  const Game* game_ = nullptr;
  bool inTick_ = false;
};

// ---- what is compared across a tick or a key-down ----

// A score label's text as a number: plain decimal digits, no sign, no leading zero.
CHECKER std::int64_t ParseScore(const std::string& text) {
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
  friend bool operator==(const Head&, const Head&) = default;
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

CHECKER Snapshot Take(const Game& game) {
  const zorbicle::GameModel& m = game.Model();
  Snapshot s{};
  s.state = static_cast<int>(m.State);
  s.playerCount = m.PlayerCount;
  s.pulseStep = m.PulseStep;
  for (int p = 1; p <= 4; ++p) {
    const auto i = static_cast<std::size_t>(p - 1);
    s.scores[i] = ParseScore(game.Texts().Score[i]);
    s.queues[i] = m.Players(p).KeyQueue;
    const zorbicle::PlayerInfo& player = m.Players(p);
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

CHECKER void CheckQueues(const Game& game) {
  for (int p = 1; p <= 4; ++p) {
    for (const char c : game.Model().Players(p).KeyQueue) {
      if (c < '1' || c > '4') {
        Fail("player " + std::to_string(p) + "'s queue holds the character code " +
             std::to_string(static_cast<int>(c)));
      }
    }
  }
}

// What holds after every tick and every key-down alike.
CHECKER void CheckState(const Game& game, const Snapshot& now) {
  Require(now.state == kIdle || now.state == kPlaying || now.state == kPaused,
          "the game state is none of Idle, Playing, Paused");
  const char* expected = now.state == kIdle ? "Zorbicle"
                         : now.state == kPlaying
                             ? "Zorbicle - Playing"
                             : "Zorbicle - Paused - Press [SPACE] to continue...";
  if (now.caption != expected) {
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
  CheckQueues(game);
}

// ---- the run of one input ----

class Session {
 public:
  Session() : game_(keys_, canvas_) {
    canvas_.Watch(game_);
    game_.LoadPlayerColours();
  }

  bool TicksLeft() const { return gWhere.tick < kMaxTicksPerInput; }

  CHECKER void KeyDown(int code, int shift) {
    const Snapshot before = Take(game_);
    game_.Form_KeyDown(static_cast<std::int16_t>(code), static_cast<std::int16_t>(shift));
    ++gKeyDowns;
    const Snapshot after = Take(game_);
    CheckState(game_, after);
    CheckKeyDown(static_cast<std::int16_t>(code), before, after);
  }

  CHECKER void Tick() {
    const Snapshot before = Take(game_);
    canvas_.BeginTick();
    game_.Tick();
    canvas_.EndTick();
    ++gTicks;
    ++gWhere.tick;
    const Snapshot after = Take(game_);
    CheckState(game_, after);
    CheckArena(after);
    CheckHeads(after);
    CheckTick(before, after);
  }

  HeldKeys& Keys() { return keys_; }

 private:
  // A key-down only queues turns: the pressed key's digit at the end of its
  // player's queue while a round is playing, repeats folded off the fronts.
  CHECKER void CheckKeyDown(std::int16_t code, const Snapshot& before,
                            const Snapshot& after) const {
    Require(after.state == before.state && after.playerCount == before.playerCount &&
                after.pulseStep == before.pulseStep && after.scores == before.scores &&
                after.caption == before.caption && after.label2 == before.label2 &&
                after.label2Visible == before.label2Visible && after.heads == before.heads,
            "a key-down changed more than the queues");
    int steeredPlayer = 0;
    char turn = 0;
    if (before.state == kPlaying) {
      for (const Steering& key : kSteering) {
        if (key.code == code) {
          steeredPlayer = key.player;
          turn = key.turn;
        }
      }
    }
    for (int p = 1; p <= 4; ++p) {
      const auto i = static_cast<std::size_t>(p - 1);
      std::string queued = before.queues[i];
      if (p == steeredPlayer) queued += turn;
      const std::string& now = after.queues[i];
      const bool suffix = now.size() <= queued.size() &&
                          queued.compare(queued.size() - now.size(), now.size(), now) == 0;
      if (!suffix || (p == steeredPlayer && now.empty())) {
        Fail("key-down " + std::to_string(code) + " turned player " + std::to_string(p) +
             "'s queue \"" + before.queues[i] + "\" into \"" + now + "\"");
      }
      if (now.size() > 1 && now[0] == now[1]) {
        Fail("after key-down " + std::to_string(code) + " player " + std::to_string(p) +
             "'s queue \"" + now + "\" starts with a repeat");
      }
    }
  }

  // Cells hold the number of a player in the game or 0, and a cell has been
  // painted since the last clear exactly when it holds a number.
  CHECKER __attribute__((flatten)) void CheckArena(const Snapshot& now) const {
    const zorbicle::ArenaGrid& arena = game_.Model().Arena;
    for (int x = 1; x <= kColumns; ++x) {
      for (int y = 1; y <= kRows; ++y) {
        const int cell = arena(x, y);
        if (cell < 0 || cell > 4) {
          Fail("cell (" + std::to_string(x) + ", " + std::to_string(y) + ") holds " +
               std::to_string(cell));
        }
        if (cell > now.playerCount) {
          Fail("cell (" + std::to_string(x) + ", " + std::to_string(y) + ") holds player " +
               std::to_string(cell) + " in a game of " + std::to_string(now.playerCount));
        }
        if ((cell != 0) != canvas_.Painted(x, y)) {
          Fail("cell (" + std::to_string(x) + ", " + std::to_string(y) + ") holds " +
               std::to_string(cell) + (cell != 0 ? " but was never painted" : " but is painted"));
        }
      }
    }
  }

  // While a round runs at least two heads are alive, each inside the arena on
  // a taken cell that shows its own colour.
  CHECKER void CheckHeads(const Snapshot& now) const {
    if (now.state == kIdle) return;
    int alive = 0;
    for (int p = 1; p <= now.playerCount; ++p) {
      const zorbicle::PlayerInfo& player = game_.Model().Players(p);
      if (player.Dead) continue;
      ++alive;
      if (now.state != kPlaying) continue;
      if (!zorbicle::ArenaGrid::Contains(player.X, player.Y)) {
        Fail("player " + std::to_string(p) + " is alive at (" + std::to_string(player.X) + ", " +
             std::to_string(player.Y) + "), outside the arena");
      }
      if (game_.Model().Arena(player.X, player.Y) == 0) {
        Fail("player " + std::to_string(p) + "'s live head stands on an empty cell");
      }
      const Rgb shown = canvas_.ColourOf(player.X, player.Y);
      bool own = false;
      for (int level = 0; level <= 8; ++level) own = own || shown == PlayerColourAt(p, level);
      if (!own) Fail("player " + std::to_string(p) + "'s live head stands on another colour");
    }
    if (alive < 2) Fail("a round goes on with " + std::to_string(alive) + " head(s) alive");
  }

  CHECKER void CheckTick(const Snapshot& before, const Snapshot& after) const {
    const bool space = keys_.KeyIsDown(kSpace);
    const bool f12 = keys_.KeyIsDown(kF12);
    const bool newGameKey = keys_.KeyIsDown(kF2) || keys_.KeyIsDown(kF3) || keys_.KeyIsDown(kF4);

    Require(canvas_.clearsThisTick <= 2, "the canvas was cleared more than twice in one tick");
    Require(canvas_.boxesThisTick <= after.playerCount,
            "more boxes painted than players in one tick");

    // Which key may move the game from one state to another.
    if (before.state == kPaused) {
      Require(after.state == kPaused || space, "a paused game left Paused without SPACE");
    }
    if (before.state == kIdle && after.state != kIdle) {
      Require(newGameKey || (space && before.playerCount != 0),
              "a round started without F2, F3, F4 or SPACE after a game was chosen");
    }
    if (before.state == kPlaying && after.state == kPaused) {
      Require(keys_.KeyIsDown(kP) || !keys_.IsForeground(),
              "a round paused without P or losing the foreground");
    }
    if (before.state != kIdle && after.state == kIdle && !f12) {
      Require(after.label2Visible, "a round ended without F12 and without a result");
    }
    // F12 is acted on unless the game is paused by then (a round may start
    // and pause in the tick before the reset step): the tick then ends reset.
    if (f12 && after.state != kPaused) {
      Require(after.state == kIdle && after.playerCount == 0 && !after.label2Visible,
              "F12 did not leave the game reset");
      Require(after.scores == std::array<std::int64_t, 4>{}, "F12 left a score standing");
    }

    // A round was decided in this tick: it ended Idle with a result shown.
    const bool decided = before.state != kIdle && after.state == kIdle && after.label2Visible;
    if (before.state == kIdle && after.label2Visible &&
        (!before.label2Visible || before.label2 != after.label2)) {
      Fail("a round was decided on the tick that started it");
    }
    int winner = 0;
    if (decided) {
      for (int p = 1; p <= after.playerCount; ++p) {
        if (after.label2 == "Player " + std::to_string(p) + " wins!") winner = p;
      }
    }

    // Scores only grow, by 10 for a move and 1000 more for the winner, except
    // that F2, F3, F4 and F12 may set them back to 0 (and the new round's
    // first move may then add 10).
    int bonuses = 0;
    for (int p = 1; p <= 4; ++p) {
      const auto i = static_cast<std::size_t>(p - 1);
      const std::int64_t gain = after.scores[i] - before.scores[i];
      const auto broken = [&](const std::string& why) {
        Fail("player " + std::to_string(p) + "'s score went from " +
             std::to_string(before.scores[i]) + " to " + std::to_string(after.scores[i]) + why);
      };
      if (gain < 0) {
        if (!(newGameKey || f12)) broken(" on a tick without F2, F3, F4 or F12");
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

  HeldKeys keys_;
  CellCanvas canvas_;
  Game game_;
};

void Trace(const char* what, int value) {
  if (gTrace) std::fprintf(stderr, "op %d: %s %d\n", gWhere.operation, what, value);
}

void Run(FuzzedDataProvider& data) {
  Session session;
  for (gWhere.operation = 0;
       gWhere.operation < kMaxOperations && data.remaining_bytes() > 0 && session.TicksLeft();
       ++gWhere.operation) {
    const auto op = data.ConsumeIntegral<std::uint8_t>();
    if (op < 80) {
      const Steering& key =
          kSteering[data.ConsumeIntegralInRange<std::size_t>(0, kSteering.size() - 1)];
      Trace("steering key-down", key.code);
      session.KeyDown(key.code, 0);
    } else if (op < 108) {
      const int code =
          kOtherKeyDowns[data.ConsumeIntegralInRange<std::size_t>(0, kOtherKeyDowns.size() - 1)];
      Trace("key-down", code);
      session.KeyDown(code, 0);
    } else if (op < 120) {
      const auto code = data.ConsumeIntegral<std::int16_t>();
      const auto shift = data.ConsumeIntegral<std::int16_t>();
      Trace("any key-down", code);
      session.KeyDown(code, shift);
    } else if (op < 168) {
      const int code = kHoldable[data.ConsumeIntegralInRange<std::size_t>(0, kHoldable.size() - 1)];
      Trace("hold/let go", code);
      session.Keys().Toggle(code);
    } else if (op < 174) {
      Trace("let go of all keys", 0);
      session.Keys().ReleaseAll();
    } else if (op < 182) {
      session.Keys().foreground = !session.Keys().foreground;
      Trace("foreground", session.Keys().foreground ? 1 : 0);
    } else if (op < 236) {
      Trace("tick", 1);
      session.Tick();
    } else {
      const int ticks = data.ConsumeIntegralInRange<int>(2, 1024);
      Trace("ticks", ticks);
      for (int t = 0; t < ticks && session.TicksLeft(); ++t) session.Tick();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  if (const char* report = std::getenv("FUZZ_TICK_REPORT");
      report != nullptr && *report != '\0' && std::string(report) != "0") {
    std::atexit(ReportTotals);
  }
  if (const char* trace = std::getenv("FUZZ_TRACE");
      trace != nullptr && std::string(trace) == "1") {
    gTrace = true;
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  ++gInputs;
  gWhere = {};
  FuzzedDataProvider data(bytes, size);
  try {
    Run(data);
  } catch (const std::exception& e) {
    Fail(std::string("the engine threw: ") + e.what());
  }
  return 0;
}
