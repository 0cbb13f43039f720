// The longest run through a sealed-off space, searched depth first.
#include "engine/fill_search.h"

#include <algorithm>

namespace zorbicle::ai {

namespace {

constexpr std::size_t At(int i) { return static_cast<std::size_t>(i); }

// A cell of the count of what is left costs about three times what a cell
// of the look ahead's flood fills costs.
constexpr int kBoundWork = 3;

int ColourOf(Cell c) { return (ColumnOf(c) + RowOf(c)) & 1; }

// The heading from `head` to the cell beside it.
Heading HeadingTo(Cell head, Cell next) {
  for (Heading h : kHeadings) {
    if (static_cast<Cell>(head + kStep[h]) == next) return h;
  }
  return kUp;  // never: the cell is beside the head
}

}  // namespace

// Numbers the head 0 and every free cell it reaches after it; false when
// there are more than `maxCells` of them.
bool FillSearch::Gather(const Board& board, Cell head, int maxCells) {
  for (int i = 0; i < count_; ++i) node_[At(cell_[At(i)])] = kNone;
  if (count_ == 0) node_.fill(kNone);  // the first search
  count_ = 0;
  const auto add = [this](Cell c) {
    node_[At(c)] = static_cast<Node>(count_);
    cell_[At(count_)] = c;
    taken_[At(count_)] = 0;
    ++count_;
  };
  add(head);
  taken_[0] = 1;
  for (int i = 0; i < count_; ++i) {
    for (Heading h : kHeadings) {
      const Cell n = static_cast<Cell>(cell_[At(i)] + kStep[h]);
      if (!board.Free(n) || node_[At(n)] != kNone) continue;
      if (count_ > maxCells) {
        work_ += count_;
        return false;
      }
      add(n);
    }
  }
  for (int i = 0; i < count_; ++i) {
    for (Heading h : kHeadings) next_[At(i)][At(h - 1)] = node_[At(cell_[At(i)] + kStep[h])];
  }
  work_ += 2 * count_;
  return true;
}

int FillSearch::FreeWays(Node n) const {
  int ways = 0;
  for (Node m : next_[At(n)]) ways += m != kNone && taken_[At(m)] == 0 ? 1 : 0;
  return ways;
}

// At most how many cells a run from `from` (taken) still fills: no more than
// it reaches, with only one dead end among them, since a run that enters a
// dead end stops there, and alternating colours, so that of the colour it has
// more of it fills one more than of the other at most.
int FillSearch::Bound(Node from) {
  if (++stamp_ == 0) {
    seen_.fill(0);
    stamp_ = 1;
  }
  int tail = 0;
  queue_[At(tail++)] = from;
  seen_[At(from)] = stamp_;
  std::array<int, 2> colours{0, 0};
  int deadEnds = 0;
  for (int head = 0; head < tail; ++head) {
    const Node n = queue_[At(head)];
    int ways = 0;
    bool besideFrom = false;
    for (Node m : next_[At(n)]) {
      if (m == kNone) continue;
      if (m == from) besideFrom = true;
      if (taken_[At(m)] != 0) continue;
      ++ways;
      if (seen_[At(m)] == stamp_) continue;
      seen_[At(m)] = stamp_;
      queue_[At(tail++)] = m;
    }
    if (n == from) continue;
    ++colours[At(ColourOf(cell_[At(n)]))];
    // Entered from `from`, a cell needs one way on; from any other, two.
    if (ways < (besideFrom ? 1 : 2)) ++deadEnds;
  }
  work_ += kBoundWork * tail;
  const int reached = tail - 1;
  const int first = colours[At(1 - ColourOf(cell_[At(from)]))];
  const int second = colours[At(ColourOf(cell_[At(from)]))];
  const int alternating = first > second ? 2 * second + 1 : 2 * first;
  return std::min(alternating, reached - std::max(0, deadEnds - 1));
}

void FillSearch::Dive(Node at, int depth) {
  path_.push_back(at);
  std::array<Node, 4> ways{};
  int count = 0;
  for (Node m : next_[At(at)]) {
    // The head never turns back into the cell behind it (free only where it
    // started), though a run may come back to that cell later.
    if (m != kNone && taken_[At(m)] == 0 && (depth > 0 || m != behind_)) ways[At(count++)] = m;
  }
  if (count == 0) {
    if (depth > static_cast<int>(best_.size()) - 1) {
      best_ = path_;
      done_ = depth >= enough_;
    }
    path_.pop_back();
    return;
  }
  // The cells that leave the most behind them first, and of those the ones
  // with the fewest ways on: left for later they would be cut off.
  std::array<int, 4> rank{};
  std::array<int, 4> bound{};
  for (int i = 0; i < count; ++i) {
    const Node m = ways[At(i)];
    taken_[At(m)] = 1;
    bound[At(i)] = Bound(m);
    rank[At(i)] = -8 * bound[At(i)] + FreeWays(m);
    taken_[At(m)] = 0;
  }
  for (int i = 1; i < count; ++i) {
    for (int j = i; j > 0 && rank[At(j)] < rank[At(j - 1)]; --j) {
      std::swap(rank[At(j)], rank[At(j - 1)]);
      std::swap(ways[At(j)], ways[At(j - 1)]);
      std::swap(bound[At(j)], bound[At(j - 1)]);
    }
  }
  work_ += count;
  for (int i = 0; i < count && !done_; ++i) {
    // Out of work: the best run so far stands.
    if (!best_.empty() && work_ > budget_) {
      cut_ = true;
      break;
    }
    const Node m = ways[At(i)];
    taken_[At(m)] = 1;
    const int best = static_cast<int>(best_.size()) - 1;
    if (best < 0 || depth + 1 + bound[At(i)] > best) Dive(m, depth + 1);
    taken_[At(m)] = 0;
  }
  path_.pop_back();
}

std::optional<FillSearch::Run> FillSearch::Longest(const Board& board, Cell head, Heading direction,
                                                   int maxCells, const std::function<int()>& enough,
                                                   std::int64_t budget) {
  // On the run found last time, the best there is: on along it.
  if (plan_.size() > 2 && plan_[1] == head) {
    plan_.erase(plan_.begin());
    if (std::all_of(plan_.begin() + 1, plan_.end(), [&](Cell c) { return board.Free(c); })) {
      return Run{HeadingTo(head, plan_[1]), static_cast<int>(plan_.size()) - 1};
    }
  }
  plan_.clear();
  work_ = 0;
  budget_ = budget;
  done_ = false;
  cut_ = false;
  path_.clear();
  best_.clear();
  if (!Gather(board, head, maxCells)) return std::nullopt;
  behind_ = node_[At(head - kStep[direction])];
  if (FreeWays(0) == (behind_ != kNone ? 1 : 0)) return std::nullopt;
  enough_ = enough();

  Dive(0, 0);
  // Cut short before it filled all it might, the run proves nothing.
  if (cut_ && !done_) return std::nullopt;
  for (Node n : best_) plan_.push_back(cell_[At(n)]);
  return Run{HeadingTo(head, cell_[At(best_[1])]), static_cast<int>(best_.size()) - 1};
}

}  // namespace zorbicle::ai
