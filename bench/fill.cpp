// How well the hard player fills a space it is sealed in, by how far ahead it
// looks: boards read from the tournament's reports (the arenas it shows of
// lost rounds, `--losses`), each head in turn filling alone (the other head
// walled in where it stands), to the end. A run's waste is the cells the
// space's estimate promised and the run did not fill; the estimate is an
// upper bound, so some of it no run could fill.
//
//   bench_fill [--depths N] [--run-search CELLS] REPORT...
//
// For each look of 1..N ticks (4 unless told): the runs, how many filled all
// the estimate promised, the cells wasted in all. With --run-search, a space
// of no more than CELLS cells is searched for its longest run instead, as
// the hard player does (it searches the last 60).
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/lookahead.h"
#include "engine/space_analysis.h"

namespace {

using zorbicle::Heading;
using zorbicle::kArenaColumns;
using zorbicle::kArenaRows;
using zorbicle::kMaxPlayers;
using zorbicle::ai::Cell;
using zorbicle::ai::CellAt;
using zorbicle::ai::Position;

// A space this small says little about filling.
constexpr int kSmallestSpace = 50;

// The arenas of a report: 50 rows of '.', 'x', 'o' and the heads' digits,
// each after the heads' headings ("1 heading 3").
std::vector<Position> ReadBoards(const char* path) {
  std::vector<Position> boards;
  std::ifstream in(path);
  std::string line;
  std::vector<std::string> rows;
  std::array<int, 2> heading{};
  while (std::getline(in, line)) {
    if (line.size() > 10 && line.compare(1, 9, " heading ") == 0 &&
        (line[0] == '1' || line[0] == '2')) {
      heading[static_cast<std::size_t>(line[0] - '1')] = line[10] - '0';
      rows.clear();
      continue;
    }
    if (line.size() != static_cast<std::size_t>(kArenaColumns) ||
        line.find_first_not_of(".xo12") != std::string::npos) {
      rows.clear();
      continue;
    }
    rows.push_back(line);
    if (rows.size() < static_cast<std::size_t>(kArenaRows)) continue;
    Position position;
    position.playerCount = 2;
    for (int y = 1; y <= kArenaRows; ++y) {
      for (int x = 1; x <= kArenaColumns; ++x) {
        const char c = rows[static_cast<std::size_t>(y - 1)][static_cast<std::size_t>(x - 1)];
        if (c == '.') continue;
        position.board.Take(CellAt(x, y));
        if (c == '1' || c == '2') {
          const std::size_t p = static_cast<std::size_t>(c - '1');
          position.head[p] = CellAt(x, y);
          position.alive[p] = true;
          position.direction[p] = static_cast<Heading>(heading[p]);
        }
      }
    }
    if (position.alive[0] && position.alive[1]) boards.push_back(position);
    rows.clear();
  }
  return boards;
}

struct Tally {
  int runs = 0;
  int full = 0;
  long long wasted = 0;
};

// Head index `me` fills alone, looking `depth` ticks ahead as the hard player
// does when sealed off; of equally good moves it takes one at random, as the
// hard player does (the first of them would fill a great deal worse).
void Fill(Position position, int me, int depth, int runSearch, std::uint64_t seed, Tally& tally) {
  const std::size_t other = static_cast<std::size_t>(1 - me);
  for (int step : zorbicle::ai::kStep) {
    if (step != 0) position.board.Take(static_cast<Cell>(position.head[other] + step));
  }
  zorbicle::ai::SpaceAnalyser analyser;
  const int promised =
      analyser.UsableSpace(position.board, position.head[static_cast<std::size_t>(me)]);
  if (promised < kSmallestSpace) return;
  zorbicle::ai::Lookahead lookahead(analyser);
  zorbicle::ai::SearchLimits limits;
  limits.maxDepth = 24;
  limits.budget = 4'000'000;
  limits.aloneDepth = depth;
  limits.runSearchCells = runSearch;
  int filled = 0;
  std::array<bool, kMaxPlayers> moving{};
  moving[static_cast<std::size_t>(me)] = true;
  while (position.alive[static_cast<std::size_t>(me)]) {
    const zorbicle::ai::Choice choice = lookahead.Choose(position, me, limits);
    std::array<Heading, kMaxPlayers> headings{};
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    headings[static_cast<std::size_t>(me)] =
        choice.count > 0 ? choice.best[static_cast<std::size_t>(
                               (seed >> 33) % static_cast<std::uint64_t>(choice.count))]
                         : position.direction[static_cast<std::size_t>(me)];
    position.Step(headings, moving);
    if (position.alive[static_cast<std::size_t>(me)]) ++filled;
  }
  ++tally.runs;
  tally.full += filled == promised ? 1 : 0;
  tally.wasted += promised - filled;
}

}  // namespace

int main(int argc, char** argv) {
  int depths = 4;
  int runSearch = 0;
  std::vector<Position> boards;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--depths" && i + 1 < argc) {
      depths = std::atoi(argv[++i]);
      continue;
    }
    if (arg == "--run-search" && i + 1 < argc) {
      runSearch = std::atoi(argv[++i]);
      continue;
    }
    const std::vector<Position> read = ReadBoards(argv[i]);
    boards.insert(boards.end(), read.begin(), read.end());
  }
  if (boards.empty() || depths < 1) {
    std::fprintf(stderr, "usage: bench_fill [--depths N] [--run-search CELLS] REPORT...\n");
    return 2;
  }
  std::printf("%zu boards, each head filling alone\n", boards.size());
  for (int depth = 1; depth <= depths; ++depth) {
    Tally tally;
    std::uint64_t seed = 1;
    for (const Position& board : boards) {
      for (int me = 0; me < 2; ++me) Fill(board, me, depth, runSearch, seed++, tally);
    }
    std::printf("look %d ticks: %d runs, %d filled all promised, %lld cells wasted\n", depth,
                tally.runs, tally.full, tally.wasted);
    std::fflush(stdout);  // a look of four ticks takes minutes
  }
  return 0;
}
