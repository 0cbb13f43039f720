// The three skills. Normal looks one tick ahead and judges shared ground by
// the cells each head reaches first. Hard looks as far as its budget of work
// allows, and a tick or two further along lines where two heads come close
// enough to meet, every rival that shares its space answering each move, and
// judges shared ground by what each head can really use of its part: one run
// through its chambers, whose colours alternate, with open ground worth more
// than the same cells strung out in one-wide corridors; ahead of the rival
// in a race side by side early in a round, and ahead on the ground, it
// closes the lane between them; filling its part far from the rival, of
// moves it judges alike it keeps to the walls, and sealed off, in the last
// few dozen cells, it finds the longest run. Easy plays like a beginner: it
// keeps going until a wall is close, then turns to the side that looks
// roomier at a glance, and now and then turns for no reason, but never into
// a wall while a free cell is beside it.
#include "engine/computer_player.h"

#include <algorithm>
#include <array>

#include "engine/lookahead.h"
#include "engine/mix.h"
#include "engine/space_analysis.h"

namespace zorbicle {

namespace {

using ai::Board;
using ai::Cell;
using ai::kStep;

// A small generator with the same sequence everywhere (SplitMix64).
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next() {
    const std::uint64_t z = Mix(state_);
    state_ += 0x9E3779B97F4A7C15ull;
    return z;
  }
  // 0 .. n-1 for small n.
  int Below(int n) { return static_cast<int>((Next() >> 33) % static_cast<std::uint64_t>(n)); }
  // True with chance `percent` in 100.
  bool Chance(int percent) { return Below(100) < percent; }

 private:
  std::uint64_t state_;
};

ai::SearchLimits LimitsFor(Skill skill, int players) {
  ai::SearchLimits limits;
  if (skill == Skill::kHard) {
    // In open ground the budget ends the look long before this; in the
    // corridors and strips left late in a long round, where a head has one
    // way or two, the look follows a race along a strip to its end.
    limits.maxDepth = 60;
    // Between two heads the whole decision rests on one rival's answers, and
    // a larger budget looks a tick further (here about 8.5 ms a decision at
    // the 99th percentile, within the 10 ms a head may take); among more,
    // every head thinks in the same tick and the four together must leave it
    // room.
    limits.budget = players > 2 ? 1'500'000 : 4'500'000;
    limits.maxRivals = 2;
    // Between two heads every move of the rival matters; among more, those
    // far away are left standing, so that the look goes deep near the head.
    limits.rivalReach = players > 2 ? 16 : kArenaColumns + kArenaRows;
    // Sealed off, two ticks and then the walls: every tick looked further
    // ahead leaves more lines to choose from, and the line chosen is the one
    // whose estimate of the space behind it is the most hopeful, not the one
    // that fills the most; a longer look wastes more cells, not fewer.
    limits.aloneDepth = 2;
    // The last few dozen cells of a space: few enough to search for the
    // longest run through them within the budget.
    limits.runSearchCells = 60;
    limits.usableGround = true;
    limits.lowerKeepsTies = true;
    limits.closeExtension = 2;
    // Close by, the rival's every answer to our move counts, as it does
    // further off. Meeting it move against move there instead (of our safest
    // moves, the best against the rival's own safest) cost hard more rounds
    // than it won, most of them in starts without random moves, where the two
    // heads come down side by side, two lanes apart, to the foot of the arena.
    limits.answerReach = 0;
    // Between two heads, once the rush to the middle is over and the rival
    // is far off, ties keep to the walls: the halves are being filled.
    limits.wallTiesBelow = players > 2 ? 0 : 3400;
    limits.wallTiesReach = 20;
    // Between two heads, racing side by side in the race to the middle (the
    // first hundred ticks or so), the one ahead, when that keeps it ahead,
    // closes the lane between them.
    limits.raceLanes = players > 2 ? 0 : 8;
    limits.raceAbove = 3800;
    limits.raceDepth = 1;
    // Cut off from the last rival with clearly the larger space, the round
    // is as good as won.
    limits.settledLead = 4;
    // After the first rush and until the last of the ground, what our run
    // must leave of our territory the rival may take.
    limits.leftOverBelow = players > 2 ? 0 : 3800;
    limits.leftOverAbove = 1500;
    // After the first rush, between two heads, the look goes on from where
    // the last tick's left off.
    limits.recallBelow = players > 2 ? 0 : 3800;
  } else {
    limits.maxDepth = 1;
    limits.budget = 0;
    limits.maxRivals = 1;
    limits.rivalReach = 8;
    limits.aloneDepth = 1;
  }
  return limits;
}

// The least work a decision from which hard looks further where heads are
// close: with less, the extra ticks cost it a tick of depth everywhere, and
// that costs more than they bring.
constexpr std::int64_t kCloseExtensionBudget = 2'000'000;

// How the easy player plays.
constexpr int kEasyGlance = 24;      // cells it sizes up on each side before turning
constexpr int kEasyMisjudge = 15;    // percent of turns that go to the wrong side
constexpr int kEasyWander = 3;       // percent of ticks with a turn for no reason
constexpr int kEasyMostWarning = 3;  // it sees a wall coming at most this many cells ahead

}  // namespace

struct ComputerPlayer::Mind {
  explicit Mind(std::uint64_t seed) : random(seed), lookahead(analyser) {}
  // Everything a decision depends on is copied; the look ahead thinks with
  // the copy's own analyser.
  Mind(const Mind& other)
      : random(other.random),
        analyser(other.analyser),
        lookahead(other.lookahead, analyser),
        warning(other.warning),
        budget(other.budget),
        lastValue(other.lastValue) {}
  Mind& operator=(const Mind&) = delete;

  Heading Easy(const ai::Position& position, int me);

  Random random;
  ai::SpaceAnalyser analyser;
  ai::Lookahead lookahead;
  int warning = 0;          // how near a wall must come before the easy player sees it
  std::int64_t budget = 0;  // the hard player's work a decision, when not its own
  int lastValue = 0;
};

ComputerPlayer::ComputerPlayer(int player, Skill skill, std::uint64_t seed)
    : player_(player),
      skill_(skill),
      mind_(std::make_unique<Mind>(seed ^
                                   (0xA24BAED4963EE407ull * static_cast<std::uint64_t>(player)))) {
  Reset();
}

ComputerPlayer::~ComputerPlayer() = default;
ComputerPlayer::ComputerPlayer(ComputerPlayer&&) noexcept = default;
ComputerPlayer& ComputerPlayer::operator=(ComputerPlayer&&) noexcept = default;

ComputerPlayer::ComputerPlayer(const ComputerPlayer& other)
    : player_(other.player_), skill_(other.skill_), mind_(std::make_unique<Mind>(*other.mind_)) {}

ComputerPlayer& ComputerPlayer::operator=(const ComputerPlayer& other) {
  if (this != &other) *this = ComputerPlayer(other);
  return *this;
}

int ComputerPlayer::LastValue() const { return mind_->lastValue; }

void ComputerPlayer::SetWorkBudget(std::int64_t cells) { mind_->budget = cells; }

void ComputerPlayer::Reset() {
  mind_->lookahead.Forget();
  mind_->warning = mind_->random.Below(kEasyMostWarning + 1);
}

std::optional<Heading> ComputerPlayer::Decide(const GameModel& model) {
  if (model.State != GameState::Playing || player_ < 1 || player_ > model.PlayerCount) {
    return std::nullopt;
  }
  const ai::Position position = ai::Position::FromModel(model);
  const int me = player_ - 1;
  if (!position.alive[static_cast<std::size_t>(me)]) return std::nullopt;
  const Heading present = position.direction[static_cast<std::size_t>(me)];

  Heading wanted = present;
  if (skill_ == Skill::kEasy) {
    wanted = mind_->Easy(position, me);
  } else {
    ai::SearchLimits limits = LimitsFor(skill_, model.PlayerCount);
    if (skill_ == Skill::kHard && mind_->budget > 0) limits.budget = mind_->budget;
    // On a small budget the look is better spent a tick deeper everywhere.
    // The race's one-tick look stays: it costs less than the deeper look,
    // and two ticks ahead a head in front in the race lets the rival beside
    // it into the lane between them, tick after tick, until it is behind.
    if (limits.budget < kCloseExtensionBudget) limits.closeExtension = 0;
    const ai::Choice choice = mind_->lookahead.Choose(position, me, limits);
    mind_->lastValue = choice.value;
    if (choice.count > 0) {
      wanted = choice.best[static_cast<std::size_t>(
          choice.count == 1 ? 0 : mind_->random.Below(choice.count))];
    }
  }
  if (wanted == present || wanted == ai::Opposite(present)) return std::nullopt;
  return wanted;
}

Heading ComputerPlayer::Mind::Easy(const ai::Position& position, int me) {
  const Board& board = position.board;
  const Cell head = position.head[static_cast<std::size_t>(me)];
  const Heading present = position.direction[static_cast<std::size_t>(me)];
  const auto next = [head](Heading h) { return static_cast<Cell>(head + kStep[h]); };

  std::array<Heading, 3> free{};
  std::size_t freeCount = 0;
  for (Heading h : ai::kHeadings) {
    if (h != ai::Opposite(present) && board.Free(next(h))) free[freeCount++] = h;
  }
  if (freeCount == 0) return present;

  // How far ahead the way is clear, as far as it looks.
  int clear = 0;
  for (Cell c = next(present); clear <= warning && board.Free(c);
       c = static_cast<Cell>(c + kStep[present])) {
    ++clear;
  }
  Heading turn = present;
  if (clear > warning || (clear > 0 && freeCount == 1)) {
    // Nothing to see ahead: on it goes, but for the odd turn for no reason.
    if (!random.Chance(kEasyWander)) return present;
    turn = free[static_cast<std::size_t>(random.Below(static_cast<int>(freeCount)))];
  } else {
    // A wall ahead: size up each way at a glance and take the roomier, or
    // now and then another.
    std::array<int, 3> room{};
    int most = 0;
    for (std::size_t i = 0; i < freeCount; ++i) {
      room[i] = analyser.Reachable(board, next(free[i]), kEasyGlance);
      most = std::max(most, room[i]);
    }
    std::array<Heading, 3> roomiest{};
    std::size_t roomiestCount = 0;
    for (std::size_t i = 0; i < freeCount; ++i) {
      if (room[i] == most) roomiest[roomiestCount++] = free[i];
    }
    turn = roomiest[static_cast<std::size_t>(random.Below(static_cast<int>(roomiestCount)))];
    if (freeCount > 1 && random.Chance(kEasyMisjudge)) {
      turn = free[static_cast<std::size_t>(random.Below(static_cast<int>(freeCount)))];
    }
  }
  // After a turn it is caught off guard anew, by a wall near or far.
  if (turn != present) warning = random.Below(kEasyMostWarning + 1);
  return turn;
}

}  // namespace zorbicle
