// The engine on its own, with no window: how many player moves a second the
// rules can run, and what a flood of auto-repeated key-downs costs.
//
//   bench_engine [--benchmark_repetitions=5 --benchmark_report_aggregates_only=true]
//
// Goal: at least 10 million moves/s for 4-player rounds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <bitset>
#include <charconv>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/canvas.h"
#include "engine/game.h"
#include "engine/input.h"
#include "engine/keys.h"
#include "engine/steering.h"

namespace {

using zorbicle::ArenaCanvas;
using zorbicle::Game;
using zorbicle::GameState;
using zorbicle::kMaxPlayers;
using zorbicle::PolledInput;
using zorbicle::Rgb;
namespace vk = zorbicle::vk;

// Paints nowhere: only the rules are measured.
class NullCanvas final : public ArenaCanvas {
 public:
  void Clear() override {}
  void Box(int, int, int, int, Rgb) override {}
};

// A keyboard whose keys stay down until released; the window always has the
// foreground, so rounds never pause by themselves.
class HeldKeys final : public PolledInput {
 public:
  void Hold(int key) { held_.set(static_cast<std::size_t>(key)); }
  void Release(int key) { held_.reset(static_cast<std::size_t>(key)); }
  bool KeyIsDown(int key) const override {
    return key >= 0 && key < 256 && held_.test(static_cast<std::size_t>(key));
  }
  bool IsForeground() const override { return true; }

 private:
  std::bitset<256> held_;
};

int LiveHeads(const Game& game) {
  int alive = 0;
  for (int p = 1; p <= game.Model().PlayerCount; ++p) {
    if (!game.Model().Players(p).Dead) ++alive;
  }
  return alive;
}

std::int64_t ScoreTotal(const Game& game) {
  std::int64_t total = 0;
  for (const std::string& text : game.Texts().Score) {
    std::int64_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    total += value;
  }
  return total;
}

// A fixed, repeatable stream of steering key-downs: most ticks none, else one
// key of a random player, as four people hammering one keyboard would give.
std::vector<std::int16_t> SteeringStream() {
  std::vector<std::int16_t> stream(4096, 0);
  std::uint32_t x = 0x2545F491u;
  for (auto& key : stream) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    if (x % 4 == 0) {
      key = static_cast<std::int16_t>(
          zorbicle::kSteeringKeys[(x >> 8) % zorbicle::kSteeringKeys.size()].KeyCode);
    }
  }
  return stream;
}

// One iteration is one tick. F4 starts the first 4-player round; SPACE, held
// from then on, starts every next one as soon as a round ends. Every head that
// moves is counted: all of them on the tick that starts a round, else those
// alive when the tick begins.
void BM_Rounds(benchmark::State& state, bool steered) {
  NullCanvas canvas;
  HeldKeys keys;
  Game game(keys, canvas);
  game.LoadPlayerColours();
  keys.Hold(vk::kF4);
  game.Tick();
  keys.Release(vk::kF4);
  keys.Hold(vk::kSpace);
  if (game.State() != GameState::Playing || game.Model().PlayerCount != kMaxPlayers) {
    state.SkipWithError("F4 did not start a 4-player round");
    return;
  }
  std::int64_t moves = kMaxPlayers;  // the first tick's
  std::int64_t wins = 0;
  std::int64_t rounds = 1;
  const std::vector<std::int16_t> stream =
      steered ? SteeringStream() : std::vector<std::int16_t>(1, 0);
  std::size_t next = 0;

  for (auto _ : state) {
    if (const std::int16_t key = stream[next]; key != 0) game.Form_KeyDown(key, 0);
    if (++next == stream.size()) next = 0;
    const GameState before = game.State();
    const int alive = LiveHeads(game);
    game.Tick();
    const GameState after = game.State();
    if (before == GameState::Playing) {
      moves += alive;
      if (after == GameState::Idle && LiveHeads(game) == 1) ++wins;
    } else if (after != GameState::Idle) {
      moves += game.Model().PlayerCount;
      ++rounds;
    }
  }

  // Every move paid 10 points and every win 1000: the scores must agree with
  // the count, or the count is wrong.
  if (ScoreTotal(game) != 10 * moves + 1000 * wins) {
    state.SkipWithError("move count disagrees with the scores");
    return;
  }
  state.counters["moves/s"] =
      benchmark::Counter(static_cast<double>(moves), benchmark::Counter::kIsRate);
  state.counters["moves/round"] =
      benchmark::Counter(static_cast<double>(moves) / static_cast<double>(rounds));
}
BENCHMARK_CAPTURE(BM_Rounds, straight, false);
BENCHMARK_CAPTURE(BM_Rounds, steered, true);

// A held key repeating as fast as the window system delivers it, with no tick
// in between to drain the queues.
struct Flood {
  bool playing;  // a round in progress, so steering keys queue
  int key;
};

void BM_KeyDownFlood(benchmark::State& state, Flood flood) {
  NullCanvas canvas;
  HeldKeys keys;
  Game game(keys, canvas);
  game.LoadPlayerColours();
  if (flood.playing) {
    keys.Hold(vk::kF4);
    game.Tick();
    keys.Release(vk::kF4);
  }
  const auto key = static_cast<std::int16_t>(flood.key);
  for (auto _ : state) game.Form_KeyDown(key, 0);
  state.counters["keys/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  // Auto-repeat of one key must fold to a single queued turn.
  std::size_t longest = 0;
  for (int p = 1; p <= kMaxPlayers; ++p)
    longest = std::max(longest, game.Model().Players(p).KeyQueue.size());
  state.counters["longest_queue"] = benchmark::Counter(static_cast<double>(longest));
}
BENCHMARK_CAPTURE(BM_KeyDownFlood, steering_key_playing, Flood{true, vk::kD});
BENCHMARK_CAPTURE(BM_KeyDownFlood, other_key_playing, Flood{true, vk::kQ});
BENCHMARK_CAPTURE(BM_KeyDownFlood, steering_key_idle, Flood{false, vk::kD});

}  // namespace

BENCHMARK_MAIN();
