// The three skills. Hard and normal judge positions alike and differ in how
// far they look; easy plays like a beginner: it keeps going until a wall is
// close, then turns to the side that looks roomier at a glance, and now and
// then turns for no reason, but never into a wall while a free cell is beside
// it.
#include "engine/computer_player.h"

#include <array>

#include "engine/lookahead.h"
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
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // 0 .. n-1 for small n.
  int Below(int n) { return static_cast<int>((Next() >> 33) % static_cast<std::uint64_t>(n)); }
  // True with chance `percent` in 100.
  bool Chance(int percent) { return Below(100) < percent; }

 private:
  std::uint64_t state_;
};

ai::SearchLimits LimitsFor(Skill skill) {
  ai::SearchLimits limits;
  if (skill == Skill::Hard) {
    limits.maxDepth = 12;
    limits.budget = 150'000;
    limits.maxRivals = 2;
    limits.rivalReach = 16;
    limits.aloneDepth = 4;
  } else {
    limits.maxDepth = 1;
    limits.budget = 0;
    limits.maxRivals = 1;
    limits.rivalReach = 8;
    limits.aloneDepth = 1;
  }
  return limits;
}

// How the easy player plays.
constexpr int kEasyGlance = 24;      // cells it sizes up on each side before turning
constexpr int kEasyMisjudge = 15;    // percent of turns that go to the wrong side
constexpr int kEasyWander = 3;       // percent of ticks with a turn for no reason
constexpr int kEasyMostWarning = 3;  // it sees a wall coming at most this many cells ahead

}  // namespace

struct ComputerPlayer::Mind {
  explicit Mind(std::uint64_t seed) : random(seed), lookahead(analyser) {}

  Heading Easy(const ai::Position& position, int me);

  Random random;
  ai::SpaceAnalyser analyser;
  ai::Lookahead lookahead;
  int warning = 0;  // how near a wall must come before the easy player sees it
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

void ComputerPlayer::Reset() { mind_->warning = mind_->random.Below(kEasyMostWarning + 1); }

std::optional<Heading> ComputerPlayer::Decide(const GameModel& model) {
  if (model.State != GameState::Playing || player_ < 1 || player_ > model.PlayerCount) {
    return std::nullopt;
  }
  const ai::Position position = ai::Position::FromModel(model);
  const int me = player_ - 1;
  if (!position.alive[static_cast<std::size_t>(me)]) return std::nullopt;
  const Heading present = position.direction[static_cast<std::size_t>(me)];

  Heading wanted = present;
  if (skill_ == Skill::Easy) {
    wanted = mind_->Easy(position, me);
  } else {
    const ai::Choice choice = mind_->lookahead.Choose(position, me, LimitsFor(skill_));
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

  std::array<Heading, 3> free{};
  int freeCount = 0;
  for (Heading h : ai::kHeadings) {
    if (h != ai::Opposite(present) && board.Free(static_cast<Cell>(head + kStep[h]))) {
      free[static_cast<std::size_t>(freeCount++)] = h;
    }
  }
  if (freeCount == 0) return present;

  // How far ahead the way is clear, as far as it looks.
  int clear = 0;
  for (Cell c = static_cast<Cell>(head + kStep[present]); clear <= warning && board.Free(c);
       c = static_cast<Cell>(c + kStep[present])) {
    ++clear;
  }
  const bool aheadFree = clear > 0;
  if (clear > warning || (aheadFree && freeCount == 1)) {
    // Nothing to see ahead: on it goes, but for the odd turn for no reason.
    if (!random.Chance(kEasyWander)) return present;
    const Heading turn = free[static_cast<std::size_t>(random.Below(freeCount))];
    if (turn != present) warning = random.Below(kEasyMostWarning + 1);
    return turn;
  }

  // A wall ahead: size up each way at a glance and take the roomier, or now
  // and then the other.
  std::array<int, 3> room{};
  int best = 0;
  for (int i = 0; i < freeCount; ++i) {
    room[static_cast<std::size_t>(i)] = analyser.Reachable(
        board, static_cast<Cell>(head + kStep[free[static_cast<std::size_t>(i)]]), kEasyGlance);
    if (room[static_cast<std::size_t>(i)] > room[static_cast<std::size_t>(best)]) best = i;
  }
  std::array<int, 3> ties{};
  int tieCount = 0;
  for (int i = 0; i < freeCount; ++i) {
    if (room[static_cast<std::size_t>(i)] == room[static_cast<std::size_t>(best)])
      ties[static_cast<std::size_t>(tieCount++)] = i;
  }
  int pick = ties[static_cast<std::size_t>(random.Below(tieCount))];
  if (freeCount > 1 && random.Chance(kEasyMisjudge)) pick = random.Below(freeCount);
  const Heading turn = free[static_cast<std::size_t>(pick)];
  if (turn != present) warning = random.Below(kEasyMostWarning + 1);
  return turn;
}

}  // namespace zorbicle
