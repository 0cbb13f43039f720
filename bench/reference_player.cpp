// The reference opponent: see reference_player.h for the method.
#include "bench/reference_player.h"

#include <time.h>

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace zorbicle::reference {

namespace {

using R = ReferencePlayer;

constexpr int kInfinity = std::numeric_limits<int>::max() / 2;
constexpr int kWin = 100'000'000;
// Territory weights: a cell, and each free edge between two cells of it.
constexpr int kNodeWeight = 55;
constexpr int kEdgeWeight = 194;
// What one cell of a sealed-off space is worth beside territory.
constexpr int kCellWeight = kNodeWeight + 2 * kEdgeWeight;
constexpr std::uint16_t kFar = 0xFFFF;

constexpr std::array<int, 5> kStep{0, -R::kWidth, 1, R::kWidth, -1};
constexpr std::array<int, 4> kSteps{-R::kWidth, 1, R::kWidth, -1};

constexpr int Reverse(int h) { return (h + 1) % 4 + 1; }
constexpr int Colour(int c) { return (c % R::kWidth + c / R::kWidth) & 1; }
constexpr std::size_t At(int i) { return static_cast<std::size_t>(i); }

double CpuMicroseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

// Our mark for cells of each head's territory after a split.
constexpr std::uint8_t kOurs = 2;
constexpr std::uint8_t kTheirs = 3;
constexpr std::uint8_t kTied = 4;

}  // namespace

ReferencePlayer::ReferencePlayer(int player, double budgetMs, double aloneBudgetMs)
    : player_(player), budgetUs_(budgetMs * 1000), aloneBudgetUs_(aloneBudgetMs * 1000) {}

void ReferencePlayer::StopAfterPositions(const PositionLimits& shared,
                                         const PositionLimits& alone) {
  steady_ = true;
  sharedLimits_ = shared;
  aloneLimits_ = alone;
}

bool ReferencePlayer::OutOfTime() {
  if (aborted_) return true;
  if (!mayAbort_) return false;
  if (steady_) {
    aborted_ = ++nodes_ > nodeLimit_;
  } else if ((++nodes_ & 3) == 0 && CpuMicroseconds() > deadline_) {
    aborted_ = true;
  }
  return aborted_;
}

// Breadth-first distances from both heads; every cell goes to the nearer one.
bool ReferencePlayer::Split() {
  const auto flood = [this](int from, std::array<std::uint16_t, kCells>& distance) {
    std::fill(distance.begin(), distance.end(), kFar);
    int head = 0;
    int tail = 0;
    distance[At(from)] = 0;
    queue_[At(tail++)] = static_cast<std::int16_t>(from);
    while (head < tail) {
      const int c = queue_[At(head++)];
      for (int step : kSteps) {
        const int n = c + step;
        if (taken_[At(n)] != 0 || distance[At(n)] != kFar) continue;
        distance[At(n)] = static_cast<std::uint16_t>(distance[At(c)] + 1);
        queue_[At(tail++)] = static_cast<std::int16_t>(n);
      }
    }
  };
  flood(head_[0], distance_);
  flood(head_[1], rivalDistance_);
  bool shared = false;
  for (int c = 0; c < kCells; ++c) {
    const std::uint16_t a = distance_[At(c)];
    const std::uint16_t b = rivalDistance_[At(c)];
    std::uint8_t mark = 1;
    if (taken_[At(c)] == 0) {
      mark = a < b ? kOurs : b < a ? kTheirs : a == kFar ? std::uint8_t{1} : kTied;
      if (a != kFar && b != kFar) shared = true;
    }
    mark_[At(c)] = mark;
  }
  // Reaching a cell next to the rival's head counts as sharing space too.
  for (int step : kSteps) {
    if (head_[0] + step == head_[1]) shared = true;
  }
  mark_[At(head_[0])] = kOurs;
  mark_[At(head_[1])] = kTheirs;
  return shared;
}

// Tarjan's low-link over the open cells from `root`: every cut cell found
// closes a chamber, summed up with the best chamber hanging off it.
int ReferencePlayer::Chambers(int root, const std::uint8_t* cells, std::uint8_t open, Count count) {
  ++stamp_;
  const auto isOpen = [&](int c) { return cells[c] == open; };
  std::int16_t time = 0;
  const auto visit = [&](int c) {
    seen_[At(c)] = stamp_;
    order_[At(c)] = low_[At(c)] = time++;
    beyond_[At(c)] = 0;
  };
  visit(root);
  int frames = 0;
  int top = 0;
  frameCell_[At(frames)] = static_cast<std::int16_t>(root);
  frameNext_[At(frames++)] = 0;
  while (frames > 0) {
    const int cell = frameCell_[At(frames - 1)];
    bool descended = false;
    while (frameNext_[At(frames - 1)] < 4) {
      const int next = cell + kSteps[At(frameNext_[At(frames - 1)]++)];
      if (!isOpen(next) || next == root) continue;  // the head never comes back
      if (seen_[At(next)] != stamp_) {
        visit(next);
        stack_[At(top++)] = static_cast<std::int16_t>(next);
        frameCell_[At(frames)] = static_cast<std::int16_t>(next);
        frameNext_[At(frames++)] = 0;
        descended = true;
        break;
      }
      low_[At(cell)] = std::min(low_[At(cell)], order_[At(next)]);
    }
    if (descended) continue;
    if (--frames == 0) break;
    const int parent = frameCell_[At(frames - 1)];
    low_[At(parent)] = std::min(low_[At(parent)], low_[At(cell)]);
    if (low_[At(cell)] < order_[At(parent)]) continue;
    int nodes = 0;
    int degrees = 0;
    std::array<int, 2> colours{0, 0};
    int best = 0;
    int member = 0;
    do {
      member = stack_[At(--top)];
      ++nodes;
      ++colours[At(Colour(member))];
      for (int step : kSteps) degrees += isOpen(member + step) ? 1 : 0;
      best = std::max(best, beyond_[At(member)]);
    } while (member != cell);
    int value = 0;
    if (count == Count::kWeighted) {
      value = kNodeWeight * nodes + kEdgeWeight * degrees / 2;
    } else {
      const int entered = colours[At(1 - Colour(parent))];
      const int other = colours[At(Colour(parent))];
      value = entered > other ? 2 * other + 1 : 2 * entered;
    }
    beyond_[At(parent)] = std::max(beyond_[At(parent)], value + best);
  }
  return beyond_[At(root)];
}

int ReferencePlayer::TerritoryValue(int owner) {
  return Chambers(head_[At(owner)], mark_.data(), owner == 0 ? kOurs : kTheirs, Count::kWeighted);
}

int ReferencePlayer::FillEstimate(int head) {
  return Chambers(head, taken_.data(), 0, Count::kRun);
}

int ReferencePlayer::Evaluate() {
  if (Split()) return TerritoryValue(0) - TerritoryValue(1);
  return kCellWeight * (FillEstimate(head_[0]) - FillEstimate(head_[1]));
}

int ReferencePlayer::Max(int depth, int ply, int alpha, int beta) {
  if (OutOfTime()) return 0;
  if (depth == 0) return Evaluate();
  int best = -kInfinity;
  bool any = false;
  for (int h = 1; h <= 4; ++h) {
    if (h == Reverse(heading_[0]) || taken_[At(head_[0] + kStep[At(h)])] != 0) continue;
    any = true;
    best = std::max(best, Min(h, depth, ply, std::max(alpha, best), beta));
    if (aborted_) return 0;
    if (best >= beta) return best;
  }
  // Nowhere to go: on it goes, into whatever is ahead.
  if (!any) best = Min(heading_[0], depth, ply, alpha, beta);
  return best;
}

// The rival answers our move knowing it; then the tick settles who lives.
int ReferencePlayer::Min(int ourMove, int depth, int ply, int alpha, int beta) {
  int worst = kInfinity;
  std::array<int, 4> replies{};
  int count = 0;
  for (int h = 1; h <= 4; ++h) {
    if (h != Reverse(heading_[1]) && taken_[At(head_[1] + kStep[At(h)])] == 0) {
      replies[At(count++)] = h;
    }
  }
  if (count == 0) replies[At(count++)] = heading_[1];
  const int ours = head_[0] + kStep[At(ourMove)];
  for (int i = 0; i < count; ++i) {
    const int reply = replies[At(i)];
    const int theirs = head_[1] + kStep[At(reply)];
    bool weLive = taken_[At(ours)] == 0;
    bool theyLive = taken_[At(theirs)] == 0;
    if (ours == theirs && weLive) {
      weLive = number_[0] < number_[1];
      theyLive = !weLive;
    }
    int value = 0;
    if (!weLive || !theyLive) {
      value = !weLive && !theyLive ? 0 : weLive ? kWin - ply : -kWin + ply;
    } else {
      const std::array<int, 2> heads = head_;
      const std::array<int, 2> headings = heading_;
      taken_[At(ours)] = taken_[At(theirs)] = 1;
      head_ = {ours, theirs};
      heading_ = {ourMove, reply};
      value = Max(depth - 1, ply + 1, alpha, std::min(beta, worst));
      taken_[At(ours)] = taken_[At(theirs)] = 0;
      head_ = heads;
      heading_ = headings;
      if (aborted_) return 0;
    }
    worst = std::min(worst, value);
    if (worst <= alpha) break;
  }
  return worst;
}

std::optional<Heading> ReferencePlayer::ChooseShared() {
  std::array<int, 3> moves{};
  int count = 0;
  for (int h = 1; h <= 4; ++h) {
    if (h != Reverse(heading_[0]) && taken_[At(head_[0] + kStep[At(h)])] == 0) {
      moves[At(count++)] = h;
    }
  }
  if (count == 0) return std::nullopt;
  int chosen = moves[0];
  for (int depth = 1; depth < 200; ++depth) {
    mayAbort_ = depth > 1;
    int best = -kInfinity;
    int bestMove = moves[0];
    for (int i = 0; i < count; ++i) {
      const int value = Min(moves[At(i)], depth, 0, best, kInfinity);
      if (aborted_) break;
      if (value > best) {
        best = value;
        bestMove = moves[At(i)];
      }
    }
    if (aborted_) break;
    chosen = bestMove;
    lastDepth_ = depth;
    // The best move first in the next, deeper pass.
    std::swap(moves[0], *std::find(moves.begin(), moves.begin() + count, bestMove));
    if (std::abs(best) >= kWin / 2) break;
  }
  return static_cast<Heading>(chosen);
}

// Cells a lone head fills in `depth` more moves and after them.
int ReferencePlayer::Fill(int depth) {
  if (OutOfTime()) return 0;
  if (depth == 0) return FillEstimate(head_[0]);
  int best = 0;
  for (int h = 1; h <= 4; ++h) {
    const int next = head_[0] + kStep[At(h)];
    if (h == Reverse(heading_[0]) || taken_[At(next)] != 0) continue;
    const int head = head_[0];
    const int heading = heading_[0];
    taken_[At(next)] = 1;
    head_[0] = next;
    heading_[0] = h;
    best = std::max(best, 1 + Fill(depth - 1));
    taken_[At(next)] = 0;
    head_[0] = head;
    heading_[0] = heading;
    if (aborted_) return 0;
  }
  return best;
}

std::optional<Heading> ReferencePlayer::ChooseAlone() {
  std::array<int, 3> moves{};
  int count = 0;
  for (int h = 1; h <= 4; ++h) {
    if (h != Reverse(heading_[0]) && taken_[At(head_[0] + kStep[At(h)])] == 0) {
      moves[At(count++)] = h;
    }
  }
  if (count == 0) return std::nullopt;
  const auto freeBeside = [this](int cell) {
    int free = 0;
    for (int step : kSteps) free += taken_[At(cell + step)] == 0 ? 1 : 0;
    return free;
  };
  int chosen = moves[0];
  for (int depth = 1; depth < 200; ++depth) {
    mayAbort_ = depth > 1;
    int best = -1;
    int bestFree = 5;
    int bestMove = moves[0];
    for (int i = 0; i < count; ++i) {
      const int next = head_[0] + kStep[At(moves[At(i)])];
      const int head = head_[0];
      const int heading = heading_[0];
      taken_[At(next)] = 1;
      head_[0] = next;
      heading_[0] = moves[At(i)];
      const int value = 1 + Fill(depth - 1);
      taken_[At(next)] = 0;
      head_[0] = head;
      heading_[0] = heading;
      if (aborted_) break;
      // On a tie, the move that removes the fewest edges: towards walls.
      const int free = freeBeside(next);
      if (value > best || (value == best && free < bestFree)) {
        best = value;
        bestFree = free;
        bestMove = moves[At(i)];
      }
    }
    if (aborted_) break;
    chosen = bestMove;
    // Deep enough to fill everything: nothing more to learn.
    if (best <= depth) break;
  }
  return static_cast<Heading>(chosen);
}

std::optional<Heading> ReferencePlayer::Decide(const GameModel& model) {
  if (model.State != GameState::Playing || player_ < 1 || player_ > model.PlayerCount) {
    return std::nullopt;
  }
  const PlayerInfo& me = model.Players(player_);
  if (me.Dead || !ArenaGrid::Contains(me.X, me.Y)) return std::nullopt;

  taken_.fill(1);
  for (int x = 1; x <= kArenaColumns; ++x) {
    for (int y = 1; y <= kArenaRows; ++y) {
      taken_[At(x + y * kWidth)] = model.Arena(x, y) != 0 ? 1 : 0;
    }
  }
  head_[0] = me.X + me.Y * kWidth;
  heading_[0] = me.Direction;
  number_[0] = player_;
  for (int p = 1; p <= model.PlayerCount; ++p) {
    const PlayerInfo& other = model.Players(p);
    if (!other.Dead && ArenaGrid::Contains(other.X, other.Y)) {
      taken_[At(other.X + other.Y * kWidth)] = 1;
    }
  }
  // The rival: the nearest head that can still reach us; any others stand still.
  head_[1] = head_[0];
  std::fill(distance_.begin(), distance_.end(), kFar);
  {
    int headIndex = 0;
    int tail = 0;
    distance_[At(head_[0])] = 0;
    queue_[At(tail++)] = static_cast<std::int16_t>(head_[0]);
    int bestDistance = kInfinity;
    while (headIndex < tail) {
      const int c = queue_[At(headIndex++)];
      for (int step : kSteps) {
        const int n = c + step;
        if (distance_[At(n)] != kFar) continue;
        distance_[At(n)] = static_cast<std::uint16_t>(distance_[At(c)] + 1);
        if (taken_[At(n)] == 0) {
          queue_[At(tail++)] = static_cast<std::int16_t>(n);
          continue;
        }
        for (int p = 1; p <= model.PlayerCount; ++p) {
          const PlayerInfo& other = model.Players(p);
          if (p == player_ || other.Dead || !ArenaGrid::Contains(other.X, other.Y)) continue;
          if (other.X + other.Y * kWidth == n && distance_[At(n)] < bestDistance) {
            bestDistance = distance_[At(n)];
            head_[1] = n;
            heading_[1] = other.Direction;
            number_[1] = p;
          }
        }
      }
    }
  }

  aborted_ = false;
  mayAbort_ = false;
  nodes_ = 0;
  const bool alone = head_[1] == head_[0];
  deadline_ = CpuMicroseconds() + (alone ? aloneBudgetUs_ : budgetUs_);
  if (steady_) {
    int free = 0;
    for (int x = 1; x <= kArenaColumns; ++x) {
      for (int y = 1; y <= kArenaRows; ++y) free += taken_[At(x + y * kWidth)] == 0 ? 1 : 0;
    }
    const std::size_t step =
        std::min(kPositionSteps - 1, static_cast<std::size_t>(free / kFreeCellsPerStep));
    nodeLimit_ = (alone ? aloneLimits_ : sharedLimits_)[step];
  }
  const std::optional<Heading> wanted = alone ? ChooseAlone() : ChooseShared();
  if (!wanted || *wanted == me.Direction) return std::nullopt;
  return wanted;
}

}  // namespace zorbicle::reference
