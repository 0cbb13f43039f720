// The engine on its own, with no window: how many player moves a second the
// rules can run, what a flood of auto-repeated key-downs costs, how fast
// a recorded 4-player game plays back through a match with no display, with
// the recording's size per minute of play, and what the hard player's
// judgement of a position and a whole decision of it cost.
//
//   bench_engine [--benchmark_repetitions=5 --benchmark_report_aggregates_only=true]
//
// Goal: at least 10 million moves/s for 4-player rounds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/computer_player.h"
#include "engine/game.h"
#include "engine/game_tick.h"
#include "engine/heading.h"
#include "engine/keys.h"
#include "engine/match.h"
#include "engine/recording.h"
#include "engine/skill.h"
#include "engine/space_analysis.h"
#include "engine/steering.h"
#include "engine/transcript.h"

namespace {

using zorbicle::Game;
using zorbicle::GameModel;
using zorbicle::GameState;
using zorbicle::GameTick;
using zorbicle::KeyDown;
using zorbicle::kMaxPlayers;
using zorbicle::Match;
using zorbicle::MatchSetup;
using zorbicle::Skill;
namespace recording = zorbicle::recording;
namespace vk = zorbicle::vk;

// The window always has the foreground, so rounds never pause by themselves.
GameTick Holding(int key) {
  GameTick tick;
  tick.keys.Hold(key);
  return tick;
}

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
  Game game;
  game.LoadPlayerColours();
  game.Tick(Holding(vk::kF4));
  GameTick tick = Holding(vk::kSpace);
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
    tick.events.clear();
    if (const std::int16_t key = stream[next]; key != 0) tick.events.emplace_back(KeyDown{key, 0});
    if (++next == stream.size()) next = 0;
    const GameState before = game.State();
    const int alive = LiveHeads(game);
    game.Tick(tick);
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
  Game game;
  game.LoadPlayerColours();
  if (flood.playing) game.Tick(Holding(vk::kF4));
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

// ---- a recorded game played back ----

constexpr int kTicksPerMinute = 20 * 60;

// The cell ahead of a heading is free.
bool FreeAhead(const GameModel& model, int x, int y, zorbicle::Heading heading) {
  const int ax = x + zorbicle::DeltaX(heading), ay = y + zorbicle::DeltaY(heading);
  return zorbicle::ArenaGrid::Contains(ax, ay) && model.Arena(ax, ay) == 0;
}

// A person at the keyboard, roughly: turns aside when the way ahead is
// taken, and now and then for no reason, a turn every second or so.
std::optional<zorbicle::Heading> PersonTurns(const GameModel& model, int player,
                                             std::uint32_t& random) {
  random ^= random << 13;
  random ^= random >> 17;
  random ^= random << 5;
  const zorbicle::PlayerInfo& p = model.Players(player);
  if (p.Dead || !zorbicle::IsHeading(p.Direction)) return std::nullopt;
  const auto ahead = static_cast<zorbicle::Heading>(p.Direction);
  const bool blocked = !FreeAhead(model, p.X, p.Y, ahead);
  if (!blocked && random % 20 != 0) return std::nullopt;
  // The two sides, the free one first, in an order the chance picks.
  const zorbicle::Heading left =
      zorbicle::kHeadings[static_cast<std::size_t>((p.Direction + 2) % 4)];
  const zorbicle::Heading right = zorbicle::kHeadings[static_cast<std::size_t>(p.Direction % 4)];
  const bool leftFirst = (random >> 8) % 2 == 0;
  const zorbicle::Heading first = leftFirst ? left : right, second = leftFirst ? right : left;
  if (FreeAhead(model, p.X, p.Y, first)) return first;
  if (FreeAhead(model, p.X, p.Y, second)) return second;
  return blocked ? std::nullopt : std::optional(first);
}

// A 4-player game as a recording holds it: people in seats 1 to 4 less the
// computer's, F4 to start, SPACE a second after each result, for the given
// minutes; flushed once a second as the game's recorder does.
struct RecordedGame {
  std::string bytes;
  std::int64_t ticks = 0;
  std::string arenaAtEnd;  // the live match's arena when the recording ended
};

RecordedGame RecordFourPlayers(int computers, int minutes) {
  MatchSetup setup;
  setup.seed = 0x5eedull;
  for (int p = kMaxPlayers - computers + 1; p <= kMaxPlayers; ++p) {
    setup.computers[static_cast<std::size_t>(p - 1)] = Skill::kNormal;
  }
  Match match(setup);
  recording::Encoder encoder;
  RecordedGame recorded;
  recorded.bytes = encoder.Start({"bench", setup, 0, false});
  std::uint32_t random = 0x2545F491u;
  int idleFor = 0;
  for (std::int64_t t = 0; t < std::int64_t{minutes} * kTicksPerMinute; ++t) {
    GameTick people;
    const GameModel& model = match.TheGame().Model();
    if (t == 0) {
      people = Holding(vk::kF4);
      people.events.emplace_back(KeyDown{vk::kF4, 0});
    } else if (model.State == GameState::Idle && ++idleFor == 20) {
      people = Holding(vk::kSpace);
      people.events.emplace_back(KeyDown{vk::kSpace, 0});
      idleFor = 0;
    }
    if (model.State == GameState::Playing) {
      for (int p = 1; p <= kMaxPlayers - computers; ++p) {
        if (const auto turn = PersonTurns(model, p, random)) {
          people.events.emplace_back(
              KeyDown{static_cast<std::int16_t>(zorbicle::SteeringKeyCode(p, *turn)), 0});
        }
      }
    }
    match.Tick(people);
    encoder.Add(people);
    if (t % 20 == 19) recorded.bytes += encoder.Flush();
  }
  recorded.bytes += encoder.Finish();
  recorded.ticks = match.TickCount();
  recorded.arenaAtEnd = zorbicle::ArenaHash(match.TheGame().Model());
  return recorded;
}

// One iteration is one tick of a fresh match fed the decoded recording, the
// match started again when the recording ends. The replay must end where the
// live game did, or what is measured is not the game. Counters: ticks played
// back a second, and the recording's bytes per minute of play.
void BM_Replay(benchmark::State& state, int computers) {
  constexpr int kMinutes = 5;
  const RecordedGame recorded = RecordFourPlayers(computers, kMinutes);
  std::string error;
  const std::optional<recording::Recording> decoded = recording::Decode(recorded.bytes, error);
  if (!decoded || !decoded->complete) {
    state.SkipWithError(("the recording does not decode: " + error).c_str());
    return;
  }
  std::vector<GameTick> ticks;
  decoded->ForEachTick([&ticks](const GameTick& tick) {
    ticks.push_back(tick);
    return true;
  });
  if (static_cast<std::int64_t>(ticks.size()) != recorded.ticks) {
    state.SkipWithError("the recording holds another number of ticks than were played");
    return;
  }

  Match check(decoded->header.setup);
  for (const GameTick& tick : ticks) check.Tick(tick);
  if (zorbicle::ArenaHash(check.TheGame().Model()) != recorded.arenaAtEnd) {
    state.SkipWithError("the replay ended on another arena than the live game");
    return;
  }

  std::optional<Match> match(std::in_place, decoded->header.setup);
  std::size_t next = 0;
  for (auto _ : state) {
    match->Tick(ticks[next]);
    if (++next == ticks.size()) {
      match.emplace(decoded->header.setup);
      next = 0;
    }
  }
  state.counters["ticks/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["bytes/min"] =
      benchmark::Counter(static_cast<double>(recorded.bytes.size()) / kMinutes);
}
// Four people: the ticks' own work. Two of them computers at the normal skill:
// their thinking, which the replay does again, is most of it.
BENCHMARK_CAPTURE(BM_Replay, four_people, 0);
BENCHMARK_CAPTURE(BM_Replay, two_people_two_computers, 2);

// Two heads as the hard player meets them. Early: on the open board, each
// head a few cells along row 2 from its start. Late: a few hundred cells
// left, each head in a pocket of its own that a corridor joins to the free
// ring round the edge, and the column between the two halves hanging off the
// top row.
GameModel TwoHeads(bool late) {
  GameModel model;
  model.State = GameState::Playing;
  model.PlayerCount = 2;
  const auto place = [&model](int player, int x, int y, zorbicle::Heading heading) {
    model.Players(player).X = static_cast<std::int16_t>(x);
    model.Players(player).Y = static_cast<std::int16_t>(y);
    model.Players(player).Direction = static_cast<std::int16_t>(heading);
    model.Arena(x, y) = static_cast<std::int16_t>(player);
  };
  if (!late) {
    for (int x = 3; x <= 20; ++x) model.Arena(x, 2) = 1;
    for (int x = 61; x <= 78; ++x) model.Arena(x, 2) = 2;
    place(1, 20, 2, zorbicle::kRight);
    place(2, 61, 2, zorbicle::kLeft);
    return model;
  }
  for (int x = 1; x <= zorbicle::kArenaColumns; ++x) {
    for (int y = 1; y <= zorbicle::kArenaRows; ++y) {
      const bool free = y == 1 || x == 1 || x == zorbicle::kArenaColumns || (x == 41 && y <= 48) ||
                        (y >= 40 && y <= 45 && (x >= 10 && x <= 19)) ||
                        (y >= 40 && y <= 45 && (x >= 62 && x <= 71)) ||
                        (y == 45 && (x < 10 || x > 71));
      model.Arena(x, y) = free ? 0 : static_cast<std::int16_t>(x <= 40 ? 1 : 2);
    }
  }
  place(1, 10, 40, zorbicle::kUp);
  place(2, 71, 40, zorbicle::kUp);
  return model;
}

// One judgement of a position, as the hard player's look ahead makes it at
// the end of every line: the split of the free cells between the heads and,
// for each, what one run can use of its part.
void BM_JudgePosition(benchmark::State& state, bool late) {
  namespace ai = zorbicle::ai;
  const GameModel model = TwoHeads(late);
  ai::Board board = ai::Board::FromArena(model.Arena);
  const std::array<ai::Cell, 2> heads{ai::CellAt(model.Players(1).X, model.Players(1).Y),
                                      ai::CellAt(model.Players(2).X, model.Players(2).Y)};
  ai::SpaceAnalyser analyser;
  for (auto _ : state) {
    const ai::Territory territory = analyser.SplitTerritory(board, heads, true);
    int lead = analyser.TerritoryWorth(board, heads[0], 0);
    lead -= analyser.TerritoryWorth(board, heads[1], 1);
    benchmark::DoNotOptimize(territory);
    benchmark::DoNotOptimize(lead);
  }
  int free = 0;
  for (int x = 1; x <= zorbicle::kArenaColumns; ++x) {
    for (int y = 1; y <= zorbicle::kArenaRows; ++y) free += model.Arena(x, y) == 0 ? 1 : 0;
  }
  state.counters["free cells"] = free;
  state.counters["cells looked at"] =
      benchmark::Counter(static_cast<double>(analyser.Work()), benchmark::Counter::kAvgIterations);
}
BENCHMARK_CAPTURE(BM_JudgePosition, early, false);
BENCHMARK_CAPTURE(BM_JudgePosition, late, true);

// A whole decision of the hard player between two heads: its budget of work
// spent on judgements like the one above, a tick deeper at a time.
void BM_HardDecision(benchmark::State& state, bool late) {
  const GameModel model = TwoHeads(late);
  zorbicle::ComputerPlayer hard(1, Skill::kHard, 1);
  for (auto _ : state) benchmark::DoNotOptimize(hard.Decide(model));
}
BENCHMARK_CAPTURE(BM_HardDecision, early, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_HardDecision, late, true)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
