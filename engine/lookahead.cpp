// The look ahead: a tick of the game played on a copy of the board, rival
// replies tried in full, positions judged by territory and usable space.
#include "engine/lookahead.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <span>
#include <utility>

#include "engine/mix.h"

namespace zorbicle::ai {

namespace {

constexpr int kInfinity = std::numeric_limits<int>::max() / 2;

// A head sealed off from its rivals has its fate in its own space: a little
// extra for being the one with more of it, so that a sure thing is not traded
// for a slightly larger but open territory.
constexpr int kSealedBonus = 20;

// What playing one tick costs, in cells looked at.
constexpr int kTickWork = 16;

// Usable ground is weighed in quarter cells.
constexpr int kQuarters = 4;

std::size_t At(int i) { return static_cast<std::size_t>(i); }

// Steps between two cells, walls ignored.
int StepsBetween(Cell a, Cell b) {
  return std::abs(ColumnOf(a) - ColumnOf(b)) + std::abs(RowOf(a) - RowOf(b));
}

// Heads this many steps apart or fewer may meet on the next tick.
constexpr int kCloseHeads = 2;

// What recalling a judgement costs, in cells looked at: a key's slot read,
// next to the flood fills of a judgement made anew.
constexpr int kRecallWork = 16;

// The parts of a position's key: a number that looks random for each taken
// cell, for each head where it stands, for each head alive, combined by
// exclusive or, so that a tick changes the key by its few changes.
std::uint64_t TakenKey(Cell c) { return Mix(static_cast<std::uint64_t>(c)); }
std::uint64_t HeadKey(int player, Cell c) {
  return Mix((static_cast<std::uint64_t>(player + 1) << 16) + static_cast<std::uint64_t>(c));
}
std::uint64_t AliveKey(int player) { return Mix(static_cast<std::uint64_t>(player + 1) << 24); }

std::uint64_t KeyOf(const Position& pos) {
  std::uint64_t key = 0;
  for (Cell c = 0; c < kBoardCells; ++c) {
    if (!pos.board.Free(c)) key ^= TakenKey(c);
  }
  for (int p = 0; p < pos.playerCount; ++p) {
    key ^= HeadKey(p, pos.head[At(p)]);
    if (pos.alive[At(p)]) key ^= AliveKey(p);
  }
  return key;
}

}  // namespace

Position Position::FromModel(const GameModel& model) {
  Position position;
  position.board = Board::FromArena(model.Arena);
  position.playerCount = std::clamp<int>(model.PlayerCount, 0, kMaxPlayers);
  for (int p = 1; p <= position.playerCount; ++p) {
    const PlayerInfo& player = model.Players(p);
    const std::size_t i = At(p - 1);
    position.alive[i] = !player.Dead && ArenaGrid::Contains(player.X, player.Y);
    position.head[i] = position.alive[i] ? CellAt(player.X, player.Y) : Cell{0};
    position.direction[i] = player.Direction >= kUp && player.Direction <= kLeft
                                ? static_cast<Heading>(player.Direction)
                                : kUp;
    // A live head always stands on a cell it has written.
    if (position.alive[i]) position.board.Take(position.head[i]);
  }
  return position;
}

int Lookahead::MovesOf(int player, Moves& moves) const {
  const Position& pos = position_;
  int count = 0;
  for (Heading h : kHeadings) {
    if (h == Opposite(pos.direction[At(player)])) continue;
    if (pos.board.Free(static_cast<Cell>(pos.head[At(player)] + kStep[h]))) moves[At(count++)] = h;
  }
  // A head with nowhere to go still moves, and dies.
  if (count == 0) moves[At(count++)] = pos.direction[At(player)];
  return count;
}

// One tick: every moving head steps at once, then each is tested in player
// order against the cells taken so far, those taken in this tick by
// lower-numbered players included.
std::array<bool, kMaxPlayers> Position::Step(const std::array<Heading, kMaxPlayers>& headings,
                                             const std::array<bool, kMaxPlayers>& moving) {
  const std::array<bool, kMaxPlayers> movers = moving;  // moving may be this->alive
  std::array<bool, kMaxPlayers> took{};
  for (int p = 0; p < playerCount; ++p) {
    if (!movers[At(p)]) continue;
    direction[At(p)] = headings[At(p)];
    head[At(p)] = static_cast<Cell>(head[At(p)] + kStep[headings[At(p)]]);
  }
  // Every head has moved before any is tested; the lower number first.
  for (int p = 0; p < playerCount; ++p) {
    if (!movers[At(p)]) continue;
    if (board.Free(head[At(p)])) {
      board.Take(head[At(p)]);
      took[At(p)] = true;
    } else {
      alive[At(p)] = false;
    }
  }
  return took;
}

void Lookahead::Play(const std::array<Heading, kMaxPlayers>& headings,
                     const std::array<bool, kMaxPlayers>& moving) {
  Position& pos = position_;
  played_ += kTickWork;
  const std::size_t first = undo_.size();
  for (int p = 0; p < pos.playerCount; ++p) {
    if (!moving[At(p)]) continue;
    undo_.push_back({static_cast<std::int8_t>(p), pos.head[At(p)], pos.direction[At(p)],
                     pos.alive[At(p)], false, key_});
  }
  const std::array<bool, kMaxPlayers> took = pos.Step(headings, moving);
  for (std::size_t u = first; u < undo_.size(); ++u) {
    Undo& undo = undo_[u];
    const int p = undo.player;
    undo.took = took[At(p)];
    key_ ^= HeadKey(p, undo.head) ^ HeadKey(p, pos.head[At(p)]);
    if (undo.took) key_ ^= TakenKey(pos.head[At(p)]);
    if (undo.alive != pos.alive[At(p)]) key_ ^= AliveKey(p);
  }
}

void Lookahead::TakeBack(std::size_t mark) {
  Position& pos = position_;
  while (undo_.size() > mark) {
    const Undo& u = undo_.back();
    const std::size_t p = At(u.player);
    if (u.took) pos.board.Release(pos.head[p]);
    pos.head[p] = u.head;
    pos.direction[p] = u.direction;
    pos.alive[p] = u.alive;
    key_ = u.keyBefore;
    undo_.pop_back();
  }
}

bool Lookahead::OverBudget() {
  if (mayStop_ && analyser_->Work() + played_ > workLimit_) stopped_ = true;
  return stopped_;
}

bool Lookahead::Decided(int ply, int& value) const {
  const Position& pos = position_;
  bool othersAlive = false;
  for (int p = 0; p < pos.playerCount; ++p) {
    if (p != me_ && pos.alive[At(p)]) othersAlive = true;
  }
  if (!pos.alive[At(me_)]) {
    value = othersAlive ? -kWin + ply : kDraw * (usableGround_ ? kQuarters : 1);
    return true;
  }
  if (!othersAlive) {
    value = kWin - ply;
    return true;
  }
  return false;
}

int Lookahead::Judge() {
  if (!recall_) return Evaluate();
  const std::uint64_t key = (key_ ^ judgedHow_) | 1;
  Judged& slot = judged_[static_cast<std::size_t>(key >> 32) & (kJudgedSlots - 1)];
  if (slot.key == key) {
    played_ += kRecallWork;
    return slot.value;
  }
  slot = {key, Evaluate()};
  return slot.value;
}

// Our space against the largest of the others'. While our space still
// touches a rival's, each head counts the cells it reaches first, or, when
// the limits ask for usable ground, what one run can make of them. Among three
// or more heads, where the look cannot go deep, we count only the part of our
// territory that one run can use, chamber by chamber, so that we do not wall
// ourselves off from half of it; between two heads the look goes deep enough
// to see that for itself; there, after the first rush, what our run must leave
// of our territory counts for the rival where it can reach it
// (`leftOverBelow`). Once we are sealed off, the fight is over: each head
// counts what one run through its own space can fill, and between the last
// two heads a clear difference in it settles the round (`settledLead`).
int Lookahead::Evaluate() {
  const Position& pos = position_;
  std::array<Cell, kMaxPlayers> heads{};
  std::array<int, kMaxPlayers> slot{};
  int count = 0;
  for (int p = 0; p < pos.playerCount; ++p) {
    slot[At(p)] = pos.alive[At(p)] ? count : -1;
    if (pos.alive[At(p)]) heads[At(count++)] = pos.head[At(p)];
  }
  const Territory territory = analyser_->SplitTerritory(
      pos.board, std::span<const Cell>(heads.data(), At(count)), lowerKeepsTies_);
  const int mine = slot[At(me_)];
  bool sealed = true;
  for (int p = 0; p < pos.playerCount; ++p) {
    if (p != me_ && slot[At(p)] >= 0 && territory.Touching(mine, slot[At(p)])) sealed = false;
  }
  // The one rival left, when only two heads are.
  int rival = 0;
  while (count == 2 && (rival == me_ || slot[At(rival)] < 0)) ++rival;
  int theirs = 0;
  if (!sealed && usableGround_ && leftOverToRival_ && count == 2) {
    const int ours = analyser_->TerritoryWorthMarkingRun(pos.board, pos.head[At(me_)], mine);
    return ours - analyser_->TerritoryWorthWithLeftOver(pos.board, pos.head[At(rival)],
                                                        slot[At(rival)], mine);
  }
  if (!sealed && usableGround_) {
    for (int p = 0; p < pos.playerCount; ++p) {
      if (p != me_ && slot[At(p)] >= 0) {
        theirs =
            std::max(theirs, analyser_->TerritoryWorth(pos.board, pos.head[At(p)], slot[At(p)]));
      }
    }
    return analyser_->TerritoryWorth(pos.board, pos.head[At(me_)], mine) - theirs;
  }
  if (!sealed) {
    for (int p = 0; p < pos.playerCount; ++p) {
      if (p != me_ && slot[At(p)] >= 0) theirs = std::max(theirs, territory.cells[At(slot[At(p)])]);
    }
    const int ours = count > 2 ? analyser_->UsableTerritory(pos.board, pos.head[At(me_)], mine)
                               : territory.cells[At(mine)];
    return ours - theirs;
  }
  // Sealed or not, usable ground is weighed alike, open ground counting for
  // more than corridors: weighed otherwise, a head that trails would rather
  // seal itself off, where its shortfall looks smaller, and a head ahead
  // would rather not.
  // Whether rival p still shares ground with another rival.
  const auto fighting = [&](int p) {
    for (int q = 0; q < pos.playerCount; ++q) {
      if (q != p && q != me_ && slot[At(q)] >= 0 && territory.Touching(slot[At(p)], slot[At(q)])) {
        return true;
      }
    }
    return false;
  };
  if (usableGround_) {
    const auto sealedLead = [](int lead) {
      return lead + (lead > 0   ? kSealedBonus * kQuarters
                     : lead < 0 ? -kSealedBonus * kQuarters
                                : 0);
    };
    // Two heads, each alone in its space: the larger space wins, once the
    // difference is more than a fill may fall short of it.
    if (settledLead_ > 0 && count == 2) {
      const SpaceAnalyser::SealedSpace ours =
          analyser_->SpaceWorthAndRun(pos.board, pos.head[At(me_)]);
      const SpaceAnalyser::SealedSpace rivals =
          analyser_->SpaceWorthAndRun(pos.board, pos.head[At(rival)]);
      const int lead = ours.worth - rivals.worth;
      const int margin = settledLead_ + std::max(ours.run, rivals.run) / 64;
      if (ours.run - rivals.run >= margin) return kSettled + lead;
      if (rivals.run - ours.run >= margin) return -kSettled + lead;
      return sealedLead(lead);
    }
    for (int p = 0; p < pos.playerCount; ++p) {
      const int s = slot[At(p)];
      if (p == me_ || s < 0) continue;
      theirs =
          std::max(theirs, fighting(p) ? analyser_->TerritoryWorth(pos.board, pos.head[At(p)], s)
                                       : analyser_->SpaceWorth(pos.board, pos.head[At(p)]));
    }
    return sealedLead(analyser_->SpaceWorth(pos.board, pos.head[At(me_)]) - theirs);
  }
  // A rival sealed off from everyone else counts its usable space too; one
  // that still fights another over shared ground, its territory.
  for (int p = 0; p < pos.playerCount; ++p) {
    const int s = slot[At(p)];
    if (p == me_ || s < 0) continue;
    theirs = std::max(theirs, fighting(p) ? territory.cells[At(s)]
                                          : analyser_->UsableSpace(pos.board, pos.head[At(p)]));
  }
  const int lead = analyser_->UsableSpace(pos.board, pos.head[At(me_)]) - theirs;
  return lead + (lead > 0 ? kSealedBonus : lead < 0 ? -kSealedBonus : 0);
}

// Whether a rival searched move by move is so near our head that the next
// tick may bring the two together.
bool Lookahead::HeadsClose() const {
  const Position& pos = position_;
  const Cell ours = pos.head[At(me_)];
  for (int p = 0; p < pos.playerCount; ++p) {
    if (p == me_ || !rival_[At(p)] || !pos.alive[At(p)]) continue;
    if (StepsBetween(ours, pos.head[At(p)]) <= kCloseHeads) return true;
  }
  return false;
}

int Lookahead::OurTurn(int depth, int ply, int alpha, int beta) {
  // Lines where heads die are settled without a look at the board, but
  // they cost work too: among many of them the search could go on and on.
  if (OverBudget()) return 0;
  if (depth == 0 && ply < extendTo_ && HeadsClose()) depth = 1;
  if (depth == 0) return Judge();
  Moves moves;
  const int count = MovesOf(me_, moves);
  if (At(ply) < killer_.size()) {
    for (int i = 1; i < count; ++i) {
      if (moves[At(i)] == killer_[At(ply)]) std::swap(moves[0], moves[At(i)]);
    }
  }
  int best = -kInfinity;
  for (int i = 0; i < count; ++i) {
    const int value = RivalsTurn(moves[At(i)], depth, ply, std::max(alpha, best), beta);
    if (stopped_) return 0;
    if (value > best) {
      best = value;
      if (At(ply) < killer_.size()) killer_[At(ply)] = moves[At(i)];
    }
    if (best >= beta) break;
  }
  return best;
}

// The rivals answer our move together, each with any of its moves; the
// answer that is worst for us counts.
int Lookahead::RivalsTurn(Heading ours, int depth, int ply, int alpha, int beta) {
  const Position& pos = position_;
  std::array<Moves, kMaxPlayers> options{};
  std::array<int, kMaxPlayers> optionCount{};
  std::array<int, kMaxPlayers> rivals{};
  std::array<Heading, kMaxPlayers> headings{};
  std::array<bool, kMaxPlayers> moving{};
  int rivalCount = 0;
  moving[At(me_)] = true;
  headings[At(me_)] = ours;
  for (int p = 0; p < pos.playerCount; ++p) {
    if (!rival_[At(p)] || !pos.alive[At(p)]) continue;
    optionCount[At(p)] = MovesOf(p, options[At(p)]);
    if (At(ply) < rivalKiller_.size()) {
      Moves& mine = options[At(p)];
      for (int i = 1; i < optionCount[At(p)]; ++i) {
        if (mine[At(i)] == rivalKiller_[At(ply)][At(p)]) std::swap(mine[0], mine[At(i)]);
      }
    }
    moving[At(p)] = true;
    rivals[At(rivalCount++)] = p;
  }
  std::array<int, kMaxPlayers> pick{};
  int worst = kInfinity;
  while (true) {
    for (int k = 0; k < rivalCount; ++k) {
      const std::size_t p = At(rivals[At(k)]);
      headings[p] = options[p][At(pick[At(k)])];
    }
    const std::size_t mark = undo_.size();
    Play(headings, moving);
    int value = 0;
    if (!Decided(ply + 1, value)) value = OurTurn(depth - 1, ply + 1, alpha, std::min(beta, worst));
    TakeBack(mark);
    if (stopped_) return 0;
    if (value < worst) {
      worst = value;
      if (At(ply) < rivalKiller_.size()) rivalKiller_[At(ply)] = headings;
    }
    if (worst <= alpha) break;
    int k = 0;
    while (k < rivalCount && ++pick[At(k)] == optionCount[At(rivals[At(k)])]) pick[At(k++)] = 0;
    if (k == rivalCount) break;
  }
  return worst;
}

// Cells a lone head fills in `depth` more moves and after them.
int Lookahead::Alone(int depth) {
  if (depth == 0) {
    if (OverBudget()) return 0;
    return analyser_->UsableSpace(position_.board, position_.head[At(me_)]);
  }
  Moves moves;
  const int count = MovesOf(me_, moves);
  std::array<Heading, kMaxPlayers> headings{};
  std::array<bool, kMaxPlayers> moving{};
  moving[At(me_)] = true;
  int best = 0;
  for (int i = 0; i < count; ++i) {
    headings[At(me_)] = moves[At(i)];
    const std::size_t mark = undo_.size();
    Play(headings, moving);
    const int value = position_.alive[At(me_)] ? 1 + Alone(depth - 1) : 0;
    TakeBack(mark);
    if (stopped_) return 0;
    best = std::max(best, value);
  }
  return best;
}

// Free cells beside the cell a move enters. When every move is a death, that
// cell may be the wall round the arena, whose neighbours lie off the board:
// it counts as having none.
int Lookahead::FreeBesideNext(Heading h) const {
  const Cell next = static_cast<Cell>(position_.head[At(me_)] + kStep[h]);
  return position_.board.Free(next) ? position_.board.FreeNeighbours(next) : 0;
}

// Of moves judged alike, those whose next cell has the fewest free cells
// beside it: the less space a move leaves behind unused.
void Lookahead::KeepToTheWalls(Choice& choice) const {
  int fewest = kInfinity;
  for (int i = 0; i < choice.count; ++i)
    fewest = std::min(fewest, FreeBesideNext(choice.best[At(i)]));
  int kept = 0;
  for (int i = 0; i < choice.count; ++i) {
    if (FreeBesideNext(choice.best[At(i)]) == fewest) choice.best[At(kept++)] = choice.best[At(i)];
  }
  choice.count = kept;
}

// Whether our head and the one rival run the same way in lanes side by side,
// no more than `lanes` apart across or along (but not in neighbouring lanes),
// ours ahead in the race.
bool Lookahead::RacingAhead(int lanes) const {
  const Position& pos = position_;
  if (pos.playerCount != 2 || !pos.alive[0] || !pos.alive[1]) return false;
  const Heading way = pos.direction[0];
  if (pos.direction[1] != way) return false;
  const Cell ours = pos.head[At(me_)];
  const Cell theirs = pos.head[At(1 - me_)];
  const bool vertical = way == kUp || way == kDown;
  const int across = vertical ? ColumnOf(ours) - ColumnOf(theirs) : RowOf(ours) - RowOf(theirs);
  int ahead = vertical ? RowOf(ours) - RowOf(theirs) : ColumnOf(ours) - ColumnOf(theirs);
  if (way == kUp || way == kLeft) ahead = -ahead;
  return std::abs(across) >= 3 && std::abs(across) <= lanes && ahead > 0 && ahead <= lanes;
}

Choice Lookahead::ChooseAlone(const SearchLimits& limits) {
  Choice result;
  result.alone = true;
  if (limits.runSearchCells > 0) {
    // A run that fills all the estimate promises cannot be beaten.
    const Cell head = position_.head[At(me_)];
    const std::optional<FillSearch::Run> run = fill_.Longest(
        position_.board, head, position_.direction[At(me_)], limits.runSearchCells,
        [&] { return analyser_->UsableSpace(position_.board, head); }, limits.budget);
    if (run) {
      result.best[0] = run->first;
      result.count = 1;
      result.value = run->length;
      result.depth = run->length;
      return result;
    }
  }
  Moves moves;
  const int count = MovesOf(me_, moves);
  std::array<Heading, kMaxPlayers> headings{};
  std::array<bool, kMaxPlayers> moving{};
  moving[At(me_)] = true;
  for (int depth = 1; depth <= std::max(1, limits.aloneDepth); ++depth) {
    mayStop_ = depth > 1;
    std::array<int, 3> values{};
    for (int i = 0; i < count; ++i) {
      headings[At(me_)] = moves[At(i)];
      const std::size_t mark = undo_.size();
      Play(headings, moving);
      values[At(i)] = position_.alive[At(me_)] ? 1 + Alone(depth - 1) : 0;
      TakeBack(mark);
      if (stopped_) break;
    }
    if (stopped_) break;
    // Of the runs that fill the most, keep to the walls.
    const int bestValue = *std::max_element(values.begin(), values.begin() + count);
    result.count = 0;
    for (int i = 0; i < count; ++i) {
      if (values[At(i)] == bestValue) result.best[At(result.count++)] = moves[At(i)];
    }
    KeepToTheWalls(result);
    result.value = bestValue;
    result.depth = depth;
  }
  return result;
}

// The first tick, move against move: each pair of moves searched to the
// pass's depth. Our safest moves are those whose worst outcome is best; the
// rival's safest, reasoning as we do, those whose best outcome for us is
// worst. Of our safest moves, those that do best against all of the rival's
// safest are chosen; the value is what the safest of them holds whatever
// the rival does. False when the budget ran out.
bool Lookahead::AnswerPass(int depth, const Moves& moves, int count, Choice& pass) {
  const int rival = answered_;
  Moves replies;
  const int replyCount = MovesOf(rival, replies);
  std::array<std::array<int, 3>, 3> value{};
  std::array<Heading, kMaxPlayers> headings{};
  std::array<bool, kMaxPlayers> moving{};
  moving[At(me_)] = moving[At(rival)] = true;
  for (int i = 0; i < count; ++i) {
    for (int j = 0; j < replyCount; ++j) {
      headings[At(me_)] = moves[At(i)];
      headings[At(rival)] = replies[At(j)];
      const std::size_t mark = undo_.size();
      Play(headings, moving);
      int v = 0;
      if (!Decided(1, v)) v = OurTurn(depth - 1, 1, -kInfinity, kInfinity);
      TakeBack(mark);
      if (stopped_) return false;
      value[At(i)][At(j)] = v;
    }
  }
  std::array<int, 3> worst{};
  int safest = -kInfinity;
  for (int i = 0; i < count; ++i) {
    worst[At(i)] = kInfinity;
    for (int j = 0; j < replyCount; ++j) worst[At(i)] = std::min(worst[At(i)], value[At(i)][At(j)]);
    safest = std::max(safest, worst[At(i)]);
  }
  std::array<int, 3> best{};
  int theirSafest = kInfinity;
  for (int j = 0; j < replyCount; ++j) {
    best[At(j)] = -kInfinity;
    for (int i = 0; i < count; ++i) best[At(j)] = std::max(best[At(j)], value[At(i)][At(j)]);
    theirSafest = std::min(theirSafest, best[At(j)]);
  }
  int answer = -kInfinity;
  pass.count = 0;
  for (int i = 0; i < count; ++i) {
    if (worst[At(i)] < safest) continue;
    int against = kInfinity;
    for (int j = 0; j < replyCount; ++j) {
      if (best[At(j)] == theirSafest) against = std::min(against, value[At(i)][At(j)]);
    }
    if (against > answer) {
      answer = against;
      pass.count = 0;
    }
    if (against == answer) pass.best[At(pass.count++)] = moves[At(i)];
  }
  pass.value = safest;
  pass.depth = depth;
  return true;
}

Choice Lookahead::ChooseAgainstRivals(const SearchLimits& limits) {
  Choice result;
  Moves moves;
  const int count = MovesOf(me_, moves);
  for (int depth = 1; depth <= std::max(1, limits.maxDepth); ++depth) {
    // The first pass always finishes; deeper ones stop when the budget is spent.
    mayStop_ = depth > 1;
    extendTo_ = depth + limits.closeExtension;
    // Last pass's best first: should the budget run out after it, a move
    // found better than it in this pass is still worth taking.
    if (result.count > 0) {
      for (int i = 1; i < count; ++i) {
        if (moves[At(i)] == result.best[0]) std::swap(moves[0], moves[At(i)]);
      }
    }
    Choice pass;
    if (answered_ >= 0) {
      // Cut short, a pass here says nothing: the last full one stands.
      if (!AnswerPass(depth, moves, count, pass)) break;
      result = pass;
      if (std::abs(pass.value) >= kWin / 2) break;
      continue;
    }
    int bestValue = -kInfinity;
    int firstValue = -kInfinity;
    for (int i = 0; i < count; ++i) {
      // A window just below the best so far: an equal value comes back exact.
      const int alpha = pass.count > 0 ? bestValue - 1 : -kInfinity;
      const int value = RivalsTurn(moves[At(i)], depth, 0, alpha, kInfinity);
      if (stopped_) break;
      if (i == 0) firstValue = value;
      if (value > bestValue) {
        bestValue = value;
        pass.count = 0;
      }
      if (value == bestValue) pass.best[At(pass.count++)] = moves[At(i)];
    }
    // A pass cut short keeps the last full pass's choice (and its ties)
    // unless it found something better.
    if (pass.count > 0 && (!stopped_ || bestValue > firstValue)) {
      result = pass;
      result.value = bestValue;
      result.depth = depth;
    }
    if (stopped_) break;
    if (std::abs(bestValue) >= kWin / 2) break;  // won or lost whatever comes later
  }
  return result;
}

void Lookahead::Forget() {
  killer_ = {};
  rivalKiller_ = {};
  std::fill(judged_.begin(), judged_.end(), Judged{});
  fill_.Forget();
}

Choice Lookahead::Choose(const Position& position, int me, const SearchLimits& limits) {
  position_ = position;
  me_ = me;
  undo_.clear();
  stopped_ = false;
  mayStop_ = false;
  played_ = 0;
  workLimit_ = analyser_->Work() + limits.budget;
  usableGround_ = limits.usableGround;
  lowerKeepsTies_ = limits.lowerKeepsTies;
  settledLead_ = limits.settledLead;
  rival_ = {};

  // Who can still reach us, nearest first; the nearest few are searched.
  std::array<Cell, kMaxPlayers> heads{};
  std::array<int, kMaxPlayers> slot{};
  int count = 0;
  for (int p = 0; p < position_.playerCount; ++p) {
    slot[At(p)] = position_.alive[At(p)] ? count : -1;
    if (position_.alive[At(p)]) heads[At(count++)] = position_.head[At(p)];
  }
  const Territory territory =
      analyser_->SplitTerritory(position_.board, std::span<const Cell>(heads.data(), At(count)));
  std::array<std::pair<int, int>, kMaxPlayers> near{};  // (distance, player)
  int nearCount = 0;
  bool alone = true;
  const Cell ours = position_.head[At(me_)];
  for (int p = 0; p < position_.playerCount; ++p) {
    if (p == me_ || slot[At(p)] < 0 || !territory.Touching(slot[At(me_)], slot[At(p)])) continue;
    alone = false;
    const int distance = StepsBetween(ours, position_.head[At(p)]);
    if (distance <= limits.rivalReach) near[At(nearCount++)] = {distance, p};
  }
  for (int i = 1; i < nearCount; ++i) {  // a handful at most
    for (int j = i; j > 0 && near[At(j)] < near[At(j - 1)]; --j) {
      std::swap(near[At(j)], near[At(j - 1)]);
    }
  }
  for (int i = 0; i < nearCount && i < limits.maxRivals; ++i) rival_[At(near[At(i)].second)] = true;
  answered_ = nearCount == 1 && near[0].first <= limits.answerReach ? near[0].second : -1;

  if (alone) return ChooseAlone(limits);
  // Free cells, counted only when a rule asks.
  int free = -1;
  const auto freeCells = [&] {
    if (free < 0) {
      free = 0;
      for (Cell c = 0; c < kBoardCells; ++c) free += position_.board.Free(c) ? 1 : 0;
    }
    return free;
  };
  leftOverToRival_ = limits.leftOverBelow > 0 && freeCells() < limits.leftOverBelow &&
                     freeCells() > limits.leftOverAbove;
  // A head the look leaves standing moves all the same, so that the look
  // never meets its positions again: judgements are kept only when every
  // other head is searched move by move, as between two.
  recall_ = limits.recallBelow > 0 && freeCells() < limits.recallBelow;
  for (int p = 0; p < position_.playerCount; ++p) {
    if (p != me_ && position_.alive[At(p)] && !rival_[At(p)]) recall_ = false;
  }
  if (recall_) {
    key_ = KeyOf(position_);
    judgedHow_ = Mix((static_cast<std::uint64_t>(me_) << 32) ^
                     (static_cast<std::uint64_t>(settledLead_) << 8) ^ (usableGround_ ? 1u : 0u) ^
                     (lowerKeepsTies_ ? 2u : 0u) ^ (leftOverToRival_ ? 4u : 0u) ^ 0x5A5A0000ull);
    // Made on first use: the players that never keep judgements (and their
    // copies) go without.
    if (judged_.empty()) judged_.assign(kJudgedSlots, Judged{});
  }
  Choice choice;
  if (limits.raceLanes > 0 && RacingAhead(limits.raceLanes) && freeCells() > limits.raceAbove) {
    SearchLimits look = limits;
    look.maxDepth = std::min(look.maxDepth, limits.raceDepth);
    choice = ChooseAgainstRivals(look);
  }
  // The short look decides only a race it judges ours: behind, the head
  // ahead in the race needs the ground beyond the lane, and the longer look
  // sees whether it can cut across the rival's lane at the end to get it.
  if (choice.count == 0 || choice.value <= 0) {
    stopped_ = false;
    choice = ChooseAgainstRivals(limits);
  }
  if (choice.count > 1 && limits.wallTiesBelow > 0) {
    const bool rivalNear = nearCount > 0 && near[0].first <= limits.wallTiesReach;
    if (!rivalNear && freeCells() < limits.wallTiesBelow) KeepToTheWalls(choice);
  }
  return choice;
}

}  // namespace zorbicle::ai
