// A tournament of the computer players over the real engine, no window: each
// pairing plays its rounds seat for seat (the two players swap numbers every
// round, so the lower number's edge in a meeting on one cell evens out), and
// the win rates are printed with their 95 % confidence intervals. Then four
// hard players share the arena, and the report ends with how long a decision
// takes at each skill.
//
//   bench_tournament [--quick] [--rounds N] [--seed S] [--only NAME]
//                    [--adjudicate] [--losses N] [--each] [--mirrored] [--paired]
//                    [--hard-budget CELLS] [--openings-of NAME] [--steady-reference]
//
// --mirrored opens the rounds between two with mirrored random moves (player
// 2 plays player 1's in the mirror), so that no round starts with one side
// ahead: what is left to decide it is the play (and the lower number's edge,
// which the seats' swapping evens out).
// --paired plays each opening twice, the sides swapping seats: whether the
// same seat wins both rounds (the opening decided it) or the same side wins
// both (the play did) is counted over the pairs.
// --openings-of NAME plays every pairing on the rounds' seeds of pairing NAME,
// so on its openings: how another player fares from the same starts.
// --hard-budget gives the hard player that much work a decision instead of
// its own (in cells its flood fills look at): what a longer look would bring.
// --steady-reference has the reference stop its search after as many
// positions as its think time reached on average at that many free cells,
// instead of at the time: it plays the same moves in every run, so two
// builds of hard differ only in the rounds where hard's own moves do, and a
// change worth a few rounds shows in one run.
// --each gives a line for every round (the first side's seat, the length of
// the opening, the winner, when the spaces parted and how large they were)
// and what the first side expected of its position at every fifth decision
// until then (over the first kValuesUnparted decisions when they never part),
// when it says (the look ahead's value).
//
// Every steering request goes into the game as the player's own key-down
// (Game::Form_KeyDown with the key SteeringKeyCode gives), as a person's
// would. Two reference players are written here for comparison: a random
// mover that never steps into a taken cell when a free one is beside it, and
// a greedy wall-hugger. The exit status is 1 only if a round breaks a rule of
// play (a queue longer than one request when a tick starts).
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench/previous_hard/computer_player.h"
#include "bench/reference_player.h"
#include "engine/computer_player.h"
#include "engine/game.h"
#include "engine/game_tick.h"
#include "engine/keys.h"
#include "engine/lookahead.h"
#include "engine/mix.h"
#include "engine/model.h"
#include "engine/skill.h"
#include "engine/steering.h"

namespace {

using zorbicle::ArenaGrid;
using zorbicle::ComputerPlayer;
using zorbicle::Game;
using zorbicle::GameModel;
using zorbicle::GameState;
using zorbicle::GameTick;
using zorbicle::Heading;
using zorbicle::kMaxPlayers;
using zorbicle::Skill;
namespace vk = zorbicle::vk;

using zorbicle::Mix;

constexpr std::array<int, 5> kDx{0, 0, 1, 0, -1};
constexpr std::array<int, 5> kDy{0, -1, 0, 1, 0};
constexpr std::array<Heading, 4> kHeadings{zorbicle::kUp, zorbicle::kRight, zorbicle::kDown,
                                           zorbicle::kLeft};

Heading Reverse(int h) { return static_cast<Heading>((h + 1) % 4 + 1); }

bool FreeCell(const GameModel& model, int x, int y) {
  return ArenaGrid::Contains(x, y) && model.Arena(x, y) == 0;
}

// A seat at the table: one of the skills, or a reference player.
class Seat {
 public:
  virtual ~Seat() = default;
  virtual std::optional<Heading> Decide(const GameModel& model) = 0;
  // What the seat's last decision expected, when it says.
  virtual std::optional<int> Value() const { return std::nullopt; }
};

// A computer player of the game, of today or of before.
template <typename Player>
class ComputerSeat final : public Seat {
 public:
  ComputerSeat(int player, Skill skill, std::uint64_t seed) : computer_(player, skill, seed) {}
  std::optional<Heading> Decide(const GameModel& model) override { return computer_.Decide(model); }
  std::optional<int> Value() const override {
    if constexpr (requires { computer_.LastValue(); }) return computer_.LastValue();
    return std::nullopt;
  }
  Player& Computer() { return computer_; }

 private:
  Player computer_;
};

// Positions the reference looked at on average in a decision, by free cells
// (250 a step, the fewest first), thinking 2 ms a move and 0.3 ms sealed
// off, and 10 ms a move: for a steady reference, which stops there instead
// of at its think time and so plays the same moves every run.
using PositionLimits = zorbicle::reference::ReferencePlayer::PositionLimits;
constexpr PositionLimits kPositionsAt2ms{1049, 1049, 1539, 462, 297, 189, 153, 129, 102, 72,
                                         54,   86,   91,   74,  48,  36,  36,  36,  36,  36};
constexpr PositionLimits kPositionsAlone{1331, 544, 235, 127, 92, 73, 61, 52, 45, 40,
                                         36,   32,  28,  32,  25, 24, 24, 24, 24, 24};
constexpr PositionLimits kPositionsAt10ms{10690, 12985, 5134, 2601, 2272, 1190, 756, 544, 464, 413,
                                          335,   303,   268,  251,  237,  192,  192, 192, 192, 192};

class ReferenceSeat final : public Seat {
 public:
  ReferenceSeat(int player, double budgetMs, const PositionLimits* steady)
      : reference_(player, budgetMs, kAloneBudgetMs) {
    if (steady != nullptr) reference_.StopAfterPositions(*steady, kPositionsAlone);
  }
  std::optional<Heading> Decide(const GameModel& model) override {
    return reference_.Decide(model);
  }
  // Sealed off, the fill is all that is left to play; a shorter think there
  // keeps long series affordable.
  static constexpr double kAloneBudgetMs = 0.3;

 private:
  zorbicle::reference::ReferencePlayer reference_;
};

// The headings that lead to a free cell, and where they lead.
struct Option {
  Heading heading;
  int x, y;
};
std::vector<Option> FreeOptions(const GameModel& model, int player) {
  const zorbicle::PlayerInfo& me = model.Players(player);
  std::vector<Option> options;
  for (Heading h : kHeadings) {
    if (h == Reverse(me.Direction)) continue;
    const int x = me.X + kDx[h];
    const int y = me.Y + kDy[h];
    if (FreeCell(model, x, y)) options.push_back({h, x, y});
  }
  return options;
}

bool Live(const GameModel& model, int player) {
  return model.State == GameState::Playing && player <= model.PlayerCount &&
         !model.Players(player).Dead;
}

// Any free cell next to its head, picked at random each tick.
class RandomMover final : public Seat {
 public:
  RandomMover(int player, std::uint64_t seed) : player_(player), state_(seed) {}
  std::optional<Heading> Decide(const GameModel& model) override {
    if (!Live(model, player_)) return std::nullopt;
    const std::vector<Option> options = FreeOptions(model, player_);
    if (options.empty()) return std::nullopt;
    state_ = Mix(state_);
    const Heading h = options[state_ % options.size()].heading;
    if (h == model.Players(player_).Direction) return std::nullopt;
    return h;
  }

 private:
  int player_;
  std::uint64_t state_;
};

// Plays the round's first few moves at random (never into a taken cell while
// a free one is beside it), as both seats do, then hands over: rounds between
// players that would otherwise repeat one game open differently. Mirrored,
// player 2 makes player 1's moves in the mirror (left for right): the two
// start as each other's mirror image, so the opening leaves neither ahead.
class Opening final : public Seat {
 public:
  Opening(std::unique_ptr<Seat> player, int number, int moves, std::uint64_t seed,
          bool mirrored = false)
      : player_(std::move(player)),
        number_(number),
        moves_(moves),
        state_(seed),
        mirrored_(mirrored && number == 2) {}
  std::optional<Heading> Decide(const GameModel& model) override {
    if (moves_ == 0) return player_->Decide(model);
    --moves_;
    if (!Live(model, number_)) return std::nullopt;
    // Player 1's choice, from player 1's side of the mirror.
    const std::vector<Option> options = FreeOptions(model, mirrored_ ? 1 : number_);
    if (options.empty()) return std::nullopt;
    state_ = Mix(state_);
    Heading h = options[state_ % options.size()].heading;
    if (mirrored_ && (h == zorbicle::kLeft || h == zorbicle::kRight)) h = Reverse(h);
    if (h == model.Players(number_).Direction) return std::nullopt;
    return h;
  }
  std::optional<int> Value() const override { return player_->Value(); }

 private:
  std::unique_ptr<Seat> player_;
  int number_;
  int moves_;
  std::uint64_t state_;
  bool mirrored_;
};

// Goes to the free cell with the most taken cells and walls around it, so it
// runs along walls and its own trail; straight on when that ties.
class WallHugger final : public Seat {
 public:
  explicit WallHugger(int player) : player_(player) {}
  std::optional<Heading> Decide(const GameModel& model) override {
    if (!Live(model, player_)) return std::nullopt;
    const int present = model.Players(player_).Direction;
    std::optional<Heading> best;
    int bestBlocked = -1;
    for (const Option& o : FreeOptions(model, player_)) {
      int blocked = 0;
      for (Heading h : kHeadings) blocked += FreeCell(model, o.x + kDx[h], o.y + kDy[h]) ? 0 : 1;
      if (blocked > bestBlocked || (blocked == bestBlocked && o.heading == present)) {
        bestBlocked = blocked;
        best = o.heading;
      }
    }
    if (!best || *best == present) return std::nullopt;
    return best;
  }

 private:
  int player_;
};

enum class Kind {
  Easy,
  Normal,
  Hard,
  Random,
  Hugger,
  PreviousHard,
  Reference2,
  Reference10,
  HardAt2ms
};
constexpr std::array<const char*, 9> kKindNames{"easy",       "normal",      "hard",
                                                "random",     "wall-hugger", "previous-hard",
                                                "reference2", "reference10", "hard@2ms"};

// The hard player's work a decision when it meets the reference at 2 ms a
// move: as much as takes it, on average, no longer than that to think.
constexpr std::int64_t kHardAt2msBudget = 1'000'000;

// `hardBudget`, when not 0, is the hard player's work a decision instead of
// its own: how much a longer look would bring.
// `steadyReference`: the reference stops after its positions, not its time.
std::unique_ptr<Seat> MakeSeat(Kind kind, int player, std::uint64_t seed,
                               std::int64_t hardBudget = 0, bool steadyReference = false) {
  switch (kind) {
    case Kind::Easy:
      return std::make_unique<ComputerSeat<ComputerPlayer>>(player, Skill::kEasy, seed);
    case Kind::Normal:
      return std::make_unique<ComputerSeat<ComputerPlayer>>(player, Skill::kNormal, seed);
    case Kind::Hard: {
      auto seat = std::make_unique<ComputerSeat<ComputerPlayer>>(player, Skill::kHard, seed);
      if (hardBudget > 0) seat->Computer().SetWorkBudget(hardBudget);
      return seat;
    }
    case Kind::HardAt2ms: {
      auto seat = std::make_unique<ComputerSeat<ComputerPlayer>>(player, Skill::kHard, seed);
      seat->Computer().SetWorkBudget(kHardAt2msBudget);
      return seat;
    }
    case Kind::PreviousHard:
      return std::make_unique<ComputerSeat<zorbicle::previous::ComputerPlayer>>(player,
                                                                                Skill::kHard, seed);
    case Kind::Reference2:
      return std::make_unique<ReferenceSeat>(player, 2.0,
                                             steadyReference ? &kPositionsAt2ms : nullptr);
    case Kind::Reference10:
      return std::make_unique<ReferenceSeat>(player, 10.0,
                                             steadyReference ? &kPositionsAt10ms : nullptr);
    case Kind::Random:
      return std::make_unique<RandomMover>(player, seed);
    case Kind::Hugger:
      return std::make_unique<WallHugger>(player);
  }
  return nullptr;
}

// Decision times of one kind of player, in microseconds.
struct Times {
  std::vector<float> us;
  void Add(double t) { us.push_back(static_cast<float>(t)); }
};

// The moment two heads' spaces part for good, which decides most rounds:
// when, how much each can still fill, and the arena then and a tick before
// (x and o the trails of players 1 and 2, the digits their heads, '.' free).
struct Separation {
  int tick = 0;  // 0 while the heads still share space
  std::array<int, 2> space{};
  std::string board;

  // Looks at the arena after a tick; true from the tick the two heads part.
  bool Look(const GameModel& model, int tick) {
    if (this->tick != 0) return true;
    if (model.PlayerCount != 2 || model.Players(1).Dead || model.Players(2).Dead) return false;
    const zorbicle::ai::Position position = zorbicle::ai::Position::FromModel(model);
    const std::array<zorbicle::ai::Cell, 2> heads{position.head[0], position.head[1]};
    const zorbicle::ai::Territory territory = analyser_.SplitTerritory(position.board, heads);
    if (territory.Touching(0, 1)) {
      before.push_back(Picture(model));
      if (before.size() > kKept) before.pop_front();
      return false;
    }
    this->tick = tick;
    for (std::size_t i = 0; i < 2; ++i) space[i] = analyser_.UsableSpace(position.board, heads[i]);
    board = Picture(model);
    return true;
  }
  // The arena on the last few ticks before, heads with their headings.
  static constexpr std::size_t kKept = 8;
  std::deque<std::string> before;

 private:
  static std::string Picture(const GameModel& model) {
    std::string text;
    for (int p = 1; p <= 2; ++p) {
      text += std::to_string(p) + " heading " + std::to_string(model.Players(p).Direction) + "\n";
    }
    for (int y = 1; y <= zorbicle::kArenaRows; ++y) {
      for (int x = 1; x <= zorbicle::kArenaColumns; ++x) {
        const int cell = model.Arena(x, y);
        char c = cell == 0 ? '.' : cell == 1 ? 'x' : 'o';
        for (int p = 1; p <= 2; ++p) {
          if (model.Players(p).X == x && model.Players(p).Y == y) c = static_cast<char>('0' + p);
        }
        text += c;
      }
      text += '\n';
    }
    return text;
  }

 private:
  zorbicle::ai::SpaceAnalyser analyser_;
};

// How many of its decisions' values --each shows of a round whose spaces
// never part.
constexpr std::size_t kValuesUnparted = 200;

struct RoundResult {
  int winner = 0;  // player number, 0 for nobody
  int ticks = 0;
  int filled = 0;  // cells taken when the round ended
  int openingMoves = 0;
  // What the first seat's player expected after each of its decisions.
  std::vector<int> values;
  bool queueOverflow = false;
  Separation separation;
};

using Clock = std::chrono::steady_clock;

// Thinking is timed on the thread's own CPU clock: on a shared machine the
// wall clock also counts the time other programs had the core.
double ThreadMicroseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

class Table {
 public:
  explicit Table(bool mirroredOpenings = false, std::int64_t hardBudget = 0,
                 bool steadyReference = false)
      : mirroredOpenings_(mirroredOpenings),
        hardBudget_(hardBudget),
        steadyReference_(steadyReference) {
    game_.LoadPlayerColours();
  }

  // One round with these kinds in seats 1.., each player seeded from `seed`.
  // `tickTimes` gets the time all players together took after each tick.
  // With `opening`, both seats first play 0 to 6 moves at random, as many
  // as the seed says.
  // With `adjudicate`, a round between two ends when their spaces part, won
  // by the head with more it can fill: quick figures while tuning.
  RoundResult Play(const std::vector<Kind>& kinds, std::uint64_t seed,
                   std::array<Times, kKindNames.size()>& times, Times* tickTimes,
                   bool opening = false, bool adjudicate = false, int valueSeat = -1) {
    std::vector<std::unique_ptr<Seat>> seats;
    const int openingMoves = opening ? static_cast<int>(Mix(seed ^ 0x5EED) % 7) : 0;
    for (std::size_t i = 0; i < kinds.size(); ++i) {
      const int player = static_cast<int>(i) + 1;
      std::unique_ptr<Seat> seat =
          MakeSeat(kinds[i], player, Mix(seed + i), hardBudget_, steadyReference_);
      if (openingMoves > 0) {
        const bool mirrored = mirroredOpenings_ && kinds.size() == 2;
        seat = std::make_unique<Opening>(std::move(seat), player, openingMoves,
                                         Mix(mirrored ? seed : seed - i), mirrored);
      }
      seats.push_back(std::move(seat));
    }
    // Nothing held but the key that starts the round, for the one tick it takes.
    GameTick start;
    start.keys.Hold(kinds.size() == 4 ? vk::kF4 : kinds.size() == 3 ? vk::kF3 : vk::kF2);
    game_.Tick(start);
    RoundResult result;
    result.ticks = 1;
    result.openingMoves = openingMoves;
    while (game_.State() == GameState::Playing) {
      const GameModel& model = game_.Model();
      if (result.separation.Look(model, result.ticks) && adjudicate) break;
      double together = 0;
      for (std::size_t i = 0; i < seats.size(); ++i) {
        const double start = ThreadMicroseconds();
        const std::optional<Heading> h = seats[i]->Decide(model);
        const double us = ThreadMicroseconds() - start;
        const int player = static_cast<int>(i) + 1;
        if (!model.Players(player).Dead) {
          times[static_cast<std::size_t>(kinds[i])].Add(us);
          together += us;
          if (static_cast<int>(i) == valueSeat) {
            if (const std::optional<int> value = seats[i]->Value()) result.values.push_back(*value);
          }
        }
        if (h) {
          game_.Form_KeyDown(static_cast<std::int16_t>(zorbicle::SteeringKeyCode(player, *h)), 0);
        }
      }
      if (tickTimes != nullptr) tickTimes->Add(together);
      for (std::size_t i = 1; i <= seats.size(); ++i) {
        if (model.Players(static_cast<int>(i)).KeyQueue.size() > 1) result.queueOverflow = true;
      }
      game_.Tick(GameTick{});
      ++result.ticks;
    }
    const GameModel& model = game_.Model();
    for (int p = 1; p <= model.PlayerCount && result.winner == 0; ++p) {
      if (!model.Players(p).Dead) result.winner = p;
    }
    if (game_.State() == GameState::Playing) {  // adjudicated
      const std::array<int, 2>& space = result.separation.space;
      result.winner = space[0] > space[1] ? 1 : space[1] > space[0] ? 2 : 0;
      GameTick reset;
      reset.keys.Hold(vk::kF12);  // abandons the round
      game_.Tick(reset);
    }
    for (int x = 1; x <= zorbicle::kArenaColumns; ++x) {
      for (int y = 1; y <= zorbicle::kArenaRows; ++y)
        result.filled += model.Arena(x, y) != 0 ? 1 : 0;
    }
    return result;
  }

 private:
  Game game_;
  bool mirroredOpenings_;
  std::int64_t hardBudget_;
  bool steadyReference_;
};

// Wilson score interval for k successes in n trials, 95 %.
std::pair<double, double> Wilson(int k, int n) {
  if (n == 0) return {0, 0};
  const double z = 1.959964;
  const double p = static_cast<double>(k) / n;
  const double denominator = 1 + z * z / n;
  const double centre = (p + z * z / (2.0 * n)) / denominator;
  const double half = z * std::sqrt(p * (1 - p) / n + z * z / (4.0 * n * n)) / denominator;
  return {centre - half, centre + half};
}

std::string Rate(int k, int n) {
  const auto [low, high] = Wilson(k, n);
  char text[96];
  std::snprintf(text, sizeof text, "%5d (%5.1f %%, 95 %% CI %5.1f-%5.1f)", k,
                n ? 100.0 * k / n : 0.0, 100 * low, 100 * high);
  return text;
}

struct Summary {
  double mean = 0, p99 = 0, max = 0;
  std::size_t count = 0;
};
Summary Summarise(std::vector<float> values) {
  Summary s;
  s.count = values.size();
  if (values.empty()) return s;
  double total = 0;
  for (float v : values) total += v;
  s.mean = total / static_cast<double>(values.size());
  const std::size_t k = std::min(values.size() - 1, values.size() * 99 / 100);
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(k), values.end());
  s.p99 = values[k];
  s.max = *std::max_element(values.begin(), values.end());
  return s;
}

struct Options {
  int rounds = 1000;
  int fourRounds = 200;
  std::uint64_t seed = 1;
  std::string only;
  bool adjudicate = false;
  bool quick = false;  // the meetings with the reference and the hard player of before adjudicated
  int losses = 0;      // boards shown of rounds the first of a pairing lost
  bool each = false;   // a line for every round
  bool mirrored = false;         // openings of two where player 2 mirrors player 1
  bool paired = false;           // each opening played twice, the sides in each seat
  std::int64_t hardBudget = 0;   // the hard player's work a decision, 0 for its own
  std::string openingsOf;        // the pairing whose rounds' seeds (and openings) all play
  bool steadyReference = false;  // the reference stops after its positions, not its time
};

int Usage() {
  std::fprintf(stderr,
               "usage: bench_tournament [--quick] [--rounds N] [--four-rounds N] [--seed S] "
               "[--only NAME] [--adjudicate] [--losses N] [--each] [--mirrored] [--paired] "
               "[--hard-budget CELLS] [--openings-of NAME] [--steady-reference]\n"
               "NAME: a pairing such as hard-normal, or 'four' for the four hard players\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--quick") {
      options.rounds = 2;  // one round in each seat
      options.fourRounds = 1;
      options.quick = true;
    } else if (arg == "--rounds" && hasValue) {
      options.rounds = std::atoi(argv[++i]);
    } else if (arg == "--four-rounds" && hasValue) {
      options.fourRounds = std::atoi(argv[++i]);
    } else if (arg == "--seed" && hasValue) {
      options.seed = std::strtoull(argv[++i], nullptr, 10);
    } else if (arg == "--adjudicate") {
      options.adjudicate = true;
    } else if (arg == "--mirrored") {
      options.mirrored = true;
    } else if (arg == "--paired") {
      options.paired = true;
    } else if (arg == "--each") {
      options.each = true;
    } else if (arg == "--losses" && hasValue) {
      options.losses = std::atoi(argv[++i]);
    } else if (arg == "--hard-budget" && hasValue) {
      options.hardBudget = std::atoll(argv[++i]);
    } else if (arg == "--openings-of" && hasValue) {
      options.openingsOf = argv[++i];
    } else if (arg == "--steady-reference") {
      options.steadyReference = true;
    } else if (arg == "--only" && hasValue) {
      options.only = argv[++i];
    } else {
      return Usage();
    }
  }

  // The meetings with the reference opponent and with the hard player of
  // before open with random moves: both play alike from one start. Hard
  // against itself shows what the random openings decide on their own, with
  // both sides alike (with --paired, the pairs the same seat wins); the
  // reference against itself on hard's openings (--openings-of
  // hard-reference10, or hard@2ms-reference2) shows whether the reference in
  // hard's seat does any better from the same starts.
  struct Pairing {
    Kind a, b;
    bool opening;
  };
  const std::vector<Pairing> pairings{
      {Kind::Hard, Kind::Normal, false},
      {Kind::Normal, Kind::Easy, false},
      {Kind::Hard, Kind::Easy, false},
      {Kind::Hard, Kind::Hugger, false},
      {Kind::Normal, Kind::Hugger, false},
      {Kind::Easy, Kind::Hugger, false},
      {Kind::Hard, Kind::Random, false},
      {Kind::Normal, Kind::Random, false},
      {Kind::Easy, Kind::Random, false},
      {Kind::Hard, Kind::PreviousHard, true},
      {Kind::Hard, Kind::Reference2, true},
      {Kind::PreviousHard, Kind::Reference2, true},
      {Kind::Hard, Kind::Reference10, true},
      {Kind::PreviousHard, Kind::Reference10, true},
      {Kind::HardAt2ms, Kind::Reference2, true},
      {Kind::Hard, Kind::Hard, true},
      {Kind::Reference10, Kind::Reference10, true},
      {Kind::Reference2, Kind::Reference2, true},
  };
  std::array<Times, kKindNames.size()> times;
  Table table(options.mirrored, options.hardBudget, options.steadyReference);
  bool broken = false;
  const auto wallStart = Clock::now();

  std::printf("%d rounds a pairing, seats swapped every round, seed %llu\n\n", options.rounds,
              static_cast<unsigned long long>(options.seed));
  std::printf("%-22s %-40s %-40s %-40s %s\n", "pairing (a vs b)", "a wins", "b wins", "draws",
              "ticks/round");
  const auto nameOf = [](const Pairing& pairing) {
    return std::string(kKindNames[static_cast<std::size_t>(pairing.a)]) + "-" +
           kKindNames[static_cast<std::size_t>(pairing.b)];
  };
  std::optional<std::size_t> openingsOf;
  for (std::size_t pi = 0; pi < pairings.size(); ++pi) {
    if (nameOf(pairings[pi]) == options.openingsOf) openingsOf = pi;
  }
  if (!options.openingsOf.empty() && !openingsOf) return Usage();
  for (std::size_t pi = 0; pi < pairings.size(); ++pi) {
    const auto [a, b, opening] = pairings[pi];
    const std::string name = nameOf(pairings[pi]);
    if (!options.only.empty() && options.only != name) continue;
    // A round's seed, and so its opening, comes from the pairing's place in
    // the list, or from the one whose openings every pairing plays.
    const std::size_t seedPlace = openingsOf.value_or(pi);
    int winsA = 0, winsB = 0, draws = 0;
    int lostSeparated = 0, lostSmaller = 0, shown = 0;
    std::int64_t ticks = 0;
    // Pairs of rounds from one opening: the first side won both, lost both,
    // won one in each seat (the seat decided), or one of them was drawn.
    int bothWon = 0, bothLost = 0, seatDecided = 0, withDraw = 0;
    // The first side's wins, draws and losses by when the spaces parted:
    // before tick 100 (the race to the middle), before tick 1000, later or never.
    std::array<std::array<int, 3>, 3> byParting{};
    int firstOfPair = 0;  // the first side's result in the pair's first round: 1, -1, 0
    for (int r = 0; r < options.rounds; ++r) {
      const bool aFirst = r % 2 == 0;
      const std::vector<Kind> kinds = aFirst ? std::vector<Kind>{a, b} : std::vector<Kind>{b, a};
      // Paired, rounds 2k and 2k + 1 share their seed, and so their opening.
      const std::uint64_t round = static_cast<std::uint64_t>(options.paired ? r / 2 : r);
      const RoundResult result = table.Play(
          kinds, Mix(options.seed * 1000003 + seedPlace * 7919 + round), times, nullptr, opening,
          options.adjudicate || (options.quick && opening), options.each ? (aFirst ? 0 : 1) : -1);
      broken |= result.queueOverflow;
      ticks += result.ticks;
      // The first side's result: 1 won, -1 lost, 0 drawn.
      const int outcome = result.winner == 0 ? 0 : (result.winner == 1) == aFirst ? 1 : -1;
      winsA += outcome > 0 ? 1 : 0;
      winsB += outcome < 0 ? 1 : 0;
      draws += outcome == 0 ? 1 : 0;
      if (options.paired && r % 2 == 0) {
        firstOfPair = outcome;
      } else if (options.paired) {
        if (firstOfPair == 0 || outcome == 0) {
          ++withDraw;
        } else if (firstOfPair != outcome) {
          ++seatDecided;
        } else if (outcome > 0) {
          ++bothWon;
        } else {
          ++bothLost;
        }
      }
      // The moment the round was decided: the spaces parted.
      const Separation& separation = result.separation;
      const int phase = separation.tick != 0 && separation.tick < 100    ? 0
                        : separation.tick != 0 && separation.tick < 1000 ? 1
                                                                         : 2;
      ++byParting[static_cast<std::size_t>(phase)][static_cast<std::size_t>(1 - outcome)];
      const int seatA = aFirst ? 0 : 1;
      if (options.each) {
        std::printf(
            "each round %d: %s as player %d, opening %d, winner %d, ticks %d, parted %d, "
            "spaces %d %d\n",
            r, kKindNames[static_cast<std::size_t>(a)], seatA + 1, result.openingMoves,
            result.winner, result.ticks, separation.tick, separation.space[0], separation.space[1]);
        if (!result.values.empty()) {
          std::printf("  expected:");
          const std::size_t until =
              separation.tick != 0 ? static_cast<std::size_t>(separation.tick) : kValuesUnparted;
          for (std::size_t t = 0; t < result.values.size() && t <= until; t += 5) {
            std::printf(" %d", result.values[t]);
          }
          std::printf("\n");
        }
      }
      if (result.winner != 0 && (result.winner == 1) != aFirst && separation.tick != 0) {
        ++lostSeparated;
        const std::array<int, 2>& space = separation.space;
        if (space[static_cast<std::size_t>(seatA)] < space[static_cast<std::size_t>(1 - seatA)]) {
          ++lostSmaller;
        }
        if (shown < options.losses) {
          ++shown;
          std::printf(
              "round %d lost by %s as player %d: parted at tick %d, spaces %d (player 1) %d "
              "(player 2)\n",
              r, kKindNames[static_cast<std::size_t>(a)], seatA + 1, separation.tick,
              separation.space[0], separation.space[1]);
          for (const std::string& picture : separation.before) {
            std::printf("a tick:\n%s", picture.c_str());
          }
          std::printf("parted:\n%s\n", separation.board.c_str());
        }
      }
    }
    std::printf("%-22s %-40s %-40s %-40s %.0f\n",
                (std::string(kKindNames[static_cast<std::size_t>(a)]) + " vs " +
                 kKindNames[static_cast<std::size_t>(b)])
                    .c_str(),
                Rate(winsA, options.rounds).c_str(), Rate(winsB, options.rounds).c_str(),
                Rate(draws, options.rounds).c_str(),
                options.rounds ? static_cast<double>(ticks) / options.rounds : 0.0);
    if (lostSeparated > 0) {
      std::printf(
          "  %s lost %d rounds after the spaces parted, %d of them with the smaller space\n",
          kKindNames[static_cast<std::size_t>(a)], lostSeparated, lostSmaller);
    }
    std::printf(
        "  by when the spaces parted, %s won / drew / lost: before tick 100 %d / %d / %d, "
        "ticks 100-999 %d / %d / %d, later or never %d / %d / %d\n",
        kKindNames[static_cast<std::size_t>(a)], byParting[0][0], byParting[0][1], byParting[0][2],
        byParting[1][0], byParting[1][1], byParting[1][2], byParting[2][0], byParting[2][1],
        byParting[2][2]);
    if (options.paired) {
      std::printf(
          "  openings played from both seats: %d; %s won both %d, lost both %d, the same seat "
          "won both %d, a draw in %d\n",
          bothWon + bothLost + seatDecided + withDraw, kKindNames[static_cast<std::size_t>(a)],
          bothWon, bothLost, seatDecided, withDraw);
    }
    std::fflush(stdout);
  }

  Times fourTogether;
  if (options.only.empty() || options.only == "four") {
    std::vector<double> fill;
    std::array<int, kMaxPlayers + 1> wins{};
    for (int r = 0; r < options.fourRounds; ++r) {
      const RoundResult result =
          table.Play({Kind::Hard, Kind::Hard, Kind::Hard, Kind::Hard},
                     Mix(options.seed * 1000003 + 99991 + static_cast<std::uint64_t>(r)), times,
                     &fourTogether);
      broken |= result.queueOverflow;
      fill.push_back(result.filled / 4000.0);
      ++wins[static_cast<std::size_t>(result.winner)];
    }
    if (!fill.empty()) {
      double total = 0;
      for (double f : fill) total += f;
      std::sort(fill.begin(), fill.end());
      std::printf(
          "\nfour hard players, %d rounds: cells filled when the round ends: mean %.1f %%, "
          "lowest %.1f %%, median %.1f %%; wins by seat 1-4: %d %d %d %d, no-one %d\n",
          options.fourRounds, 100 * total / static_cast<double>(fill.size()), 100 * fill.front(),
          100 * fill[fill.size() / 2], wins[1], wins[2], wins[3], wins[4], wins[0]);
      const Summary s = Summarise(fourTogether.us);
      std::printf(
          "four hard players' thinking per tick, together: mean %.0f us, p99 %.0f us, max %.0f "
          "us\n",
          s.mean, s.p99, s.max);
    }
  }

  std::printf("\nthinking per decision (live heads only)\n%-12s %12s %10s %10s %10s\n", "player",
              "decisions", "mean us", "p99 us", "max us");
  for (std::size_t k = 0; k < kKindNames.size(); ++k) {
    const Summary s = Summarise(times[k].us);
    if (s.count == 0) continue;
    std::printf("%-12s %12zu %10.1f %10.1f %10.1f\n", kKindNames[k], s.count, s.mean, s.p99, s.max);
  }
  std::printf("\nwall time %.1f s\n",
              std::chrono::duration<double>(Clock::now() - wallStart).count());
  if (broken) std::printf("BROKEN: a queue held more than one request when a tick started\n");
  return broken ? 1 : 0;
}
