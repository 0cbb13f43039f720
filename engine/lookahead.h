// The computer players' look ahead: every head moves at once, one cell a tick,
// and the tick's rules decide who dies (a head that leaves the arena or enters
// a taken cell dies; of two heads entering one empty cell the lower-numbered
// lives; heads that swap cells both die). Our head picks its move, the rival
// heads near it answer with the worst reply for us (alpha-beta, deepened one
// tick at a time), and a position at the end of the look is judged by the
// space each head can still use, unless our head and a rival's end it close
// enough to meet: then the look goes on a tick or two, since who gets the
// cells between them is settled by the moves, not by the split of the ground.
// A head sealed off from every other one plays alone: it looks for the run
// that fills the most of its space.
//
// The effort is counted in cells the flood fills look at, never in time, so a
// position gives the same answer on any machine. Judgements may be kept from
// one decision to the next (`recallBelow`; recalling one costs little work),
// so the answer also rests on the decisions made since the round began
// (`Forget`): a round played again plays the same moves.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/fill_search.h"
#include "engine/model.h"
#include "engine/space_analysis.h"

namespace zorbicle::ai {

// What the look ahead plays on: the board and the heads, indexed by player
// number - 1 so that collisions are settled in player order.
struct Position {
  Board board;
  int playerCount = 0;
  std::array<Cell, kMaxPlayers> head{};
  std::array<Heading, kMaxPlayers> direction{};
  std::array<bool, kMaxPlayers> alive{};

  // The model as it stands after a tick: taken cells, live heads.
  static Position FromModel(const GameModel& model);

  // One tick of the game's movement and collisions, as the look ahead plays
  // it: every moving head steps on the way it faces after the tick's turn,
  // then, in player order, takes its cell if free or dies. Gives, for each
  // head, whether it took a free cell (for taking the tick back).
  std::array<bool, kMaxPlayers> Step(const std::array<Heading, kMaxPlayers>& headings,
                                     const std::array<bool, kMaxPlayers>& moving);
  // The same for every live head at once.
  void Step(const std::array<Heading, kMaxPlayers>& headings) { Step(headings, alive); }
};

struct SearchLimits {
  int maxDepth = 1;         // ticks looked ahead, at most
  std::int64_t budget = 0;  // cells the flood fills may look at for one decision
  int maxRivals = 1;        // rival heads whose every reply is tried
  int rivalReach = 16;      // a rival further than this (steps, walls ignored) stands still
  int aloneDepth = 1;       // ticks looked ahead when sealed off from every rival
  // Sealed off in a space of no more cells than this, the head searches for
  // the longest run through it instead of looking `aloneDepth` ticks ahead.
  // 0 for never.
  int runSearchCells = 0;
  // Judge shared ground by what each head can use of its territory, every
  // head's chambers, colours and corridors counted, instead of by its cells.
  bool usableGround = false;
  // A cell two heads reach as soon counts for the lower number, which keeps
  // it when both enter it, instead of for nobody.
  bool lowerKeepsTies = false;
  // Ticks a line is looked at beyond the pass's depth while our head and a
  // rival's are so close (two steps, walls ignored) that the next tick may
  // bring them together: there the split of the ground says little about
  // who gets the cells between them, the moves after say it all.
  int closeExtension = 0;
  // Steps (walls ignored) within which a lone rival's head is met move
  // against move on the first tick: every pair of the two heads' moves is
  // looked at, and of our moves that are safest whatever the rival does, the
  // one that does best against the rival's own safest moves is played. The
  // rival cannot see our move coming; it plays what is safest for it, and
  // close by, where the next moves decide who gets the cells between the
  // heads, that is what we answer. 0 for never.
  int answerReach = 0;
  // Once the first rush is over (fewer free cells than this) and no rival's
  // head is within `wallTiesReach` steps, the moves the look judges alike go
  // to those that keep to the walls, as a head alone fills its space: the
  // look cannot tell them apart, but a head that wanders into the open
  // leaves holes behind that no run fills. 0 for never: ties stay ties.
  int wallTiesBelow = 0;
  int wallTiesReach = 0;
  // In the first rush (more free cells than `raceAbove`), two heads running
  // the same way in lanes side by side, 3 to `raceLanes` cells apart across
  // and no more than that along, ours ahead: the look first goes
  // `raceDepth` ticks, and if it judges the position ours, that decides.
  // The split of the ground gives the head ahead the cells beyond the lane
  // between the two, and a longer look keeps them for it more surely, as at
  // every tick it answers the rival's step into the lane with one of its
  // own; but the rival running on beside it takes them all the same by the
  // end of the race. Looked at a tick ahead, the rival's step into the lane
  // goes unanswered and shows what the lane is worth: the head closes it, up
  // against the rival's trail, and keeps its lead. A head judged behind
  // needs that ground, and the longer look decides: whether it can cut
  // across the rival's lane at the end of the race. Lanes two apart, with
  // one free column between, are left to the longer look: a tick ahead,
  // stepping into that column always looks best, but it costs the head ahead
  // its step along the race for a column neither head can use. 0 for never.
  int raceLanes = 0;
  int raceAbove = 0;
  int raceDepth = 1;
  // Sealed off from the one rival left, a lead of at least this many cells
  // of what one run can fill, and a sixty-fourth of the larger space for
  // what the estimate may miss, settles the round: it counts above any lead
  // on ground still shared, and a shortfall as large below any, as won or
  // lost short of the end. Ground still shared changes hands late in a long
  // round, along the corridors left between the halves, however large a
  // lead it showed; cut off with the larger space, no move of the rival
  // takes it back. 0 for never: a sealed lead counts as any other.
  int settledLead = 0;
  // Once the first rush is over (fewer free cells than this), between two
  // heads on shared ground, the cells of our territory that our best run
  // leaves unused count for the rival where it can reach them: the other
  // side of a choice our run must make, a corridor we can enter only by
  // leaving the rest behind, is the rival's to take. In the rush the ground
  // is open and the race decides; counted there, the rival's share of our
  // border pockets makes the head part from it early, with the smaller half.
  // 0 for never. Nor is it counted in the last of the ground (no more free
  // cells than `leftOverAbove`), left in strips and corridors: counted
  // there, a strip two cells wide in our half, which our head fills going
  // up one side and down the other, looks better filled one column only,
  // the other left one-wide, which no run fills.
  int leftOverBelow = 0;
  int leftOverAbove = 0;
  // Once the first rush is over (fewer free cells than this), and only
  // while every other head is searched move by move, positions judged are
  // kept from one decision to the next: the next tick's look begins where
  // this one's went on, so its first passes cost little and it looks a tick
  // further. In the rush, a tick further on open ground lost more races to
  // the middle than it won. 0 for never.
  int recallBelow = 0;
};

// The headings that came out best, all equally good; the caller breaks the tie.
struct Choice {
  std::array<Heading, 3> best{};
  int count = 0;
  int value = 0;
  int depth = 0;       // ticks looked ahead in the last full pass
  bool alone = false;  // sealed off from every rival
};

class Lookahead {
 public:
  explicit Lookahead(SpaceAnalyser& analyser) : analyser_(&analyser) {}
  // A copy remembers what this one does and thinks with `analyser`.
  Lookahead(const Lookahead& other, SpaceAnalyser& analyser) : Lookahead(other) {
    analyser_ = &analyser;
  }

  // Best headings for player index `me` (player number - 1), which must be
  // alive in `position`. Never a reversal; a doomed head gets its present
  // heading.
  Choice Choose(const Position& position, int me, const SearchLimits& limits);

  // Forgets which moves did well in earlier decisions (they are tried
  // first) and the positions judged in them.
  void Forget();

  // Values of the outcomes, in cells: a win or a loss outweighs any
  // difference in space, sooner wins and later losses first. A draw is worth
  // as much as trailing by 300 cells: better than a fight clearly lost, worse
  // than an even one.
  static constexpr int kWin = 1'000'000;
  static constexpr int kDraw = -300;
  // A round settled by sealed spaces, short of a win (`settledLead`), in
  // quarter cells: more than any lead on the whole arena's ground.
  static constexpr int kSettled = 100'000;

 private:
  struct Undo {
    std::int8_t player;
    Cell head;
    Heading direction;
    bool alive;
    bool took;                // the move took a free cell
    std::uint64_t keyBefore;  // the position's key before the tick
  };
  // A position judged once is judged alike every time the look meets it
  // again, in this decision or a later one: the lines of the next tick's
  // look begin where this one's go on. Positions are known by a key made of
  // the taken cells, the heads and who is alive, with the way they are
  // judged; a table of the latest judgements, each in the slot its key
  // picks, remembers them.
  struct Judged {
    std::uint64_t key = 0;  // 0 for an empty slot
    int value = 0;
  };
  static constexpr std::size_t kJudgedSlots = std::size_t{1} << 13;
  using Moves = std::array<Heading, 3>;

  int MovesOf(int player, Moves& moves) const;
  void Play(const std::array<Heading, kMaxPlayers>& headings,
            const std::array<bool, kMaxPlayers>& moving);
  void TakeBack(std::size_t mark);
  bool OverBudget();

  int OurTurn(int depth, int ply, int alpha, int beta);
  int RivalsTurn(Heading ours, int depth, int ply, int alpha, int beta);
  bool Decided(int ply, int& value) const;
  int Judge();  // Evaluate, or what it gave for this position before
  int Evaluate();
  bool HeadsClose() const;
  int Alone(int depth);

  int FreeBesideNext(Heading h) const;
  void KeepToTheWalls(Choice& choice) const;
  bool RacingAhead(int lanes) const;
  Choice ChooseAlone(const SearchLimits& limits);
  Choice ChooseAgainstRivals(const SearchLimits& limits);
  bool AnswerPass(int depth, const Moves& moves, int count, Choice& pass);

  SpaceAnalyser* analyser_;
  Position position_;
  bool usableGround_ = false;
  bool lowerKeepsTies_ = false;
  int settledLead_ = 0;
  bool leftOverToRival_ = false;
  int me_ = 0;
  std::array<bool, kMaxPlayers> rival_{};  // searched move by move
  std::vector<Undo> undo_;
  bool recall_ = false;          // whether judgements are kept and recalled
  std::uint64_t key_ = 0;        // of position_, as it stands in the look
  std::uint64_t judgedHow_ = 0;  // the rules the judgements follow, as a key
  std::vector<Judged> judged_;   // kJudgedSlots of them, once judgements are kept
  std::int64_t workLimit_ = 0;
  std::int64_t played_ = 0;  // work of the ticks played in this decision
  bool mayStop_ = false;
  bool stopped_ = false;
  int extendTo_ = 0;   // the ply up to which a line goes on while heads are close
  int answered_ = -1;  // the lone rival met move against move, if any
  // The moves that did best at each ply, tried first the next time.
  std::array<Heading, 64> killer_{};
  std::array<std::array<Heading, kMaxPlayers>, 64> rivalKiller_{};
  FillSearch fill_;  // for a head sealed off
};

}  // namespace zorbicle::ai
