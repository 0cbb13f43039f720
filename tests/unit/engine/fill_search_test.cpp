// The longest run through a sealed-off space: on small random spaces the run
// found is as long as the longest there is (every run tried, one by one), it
// never starts by turning back, and once found it is followed to its end.
#include "engine/fill_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace zorbicle::ai {
namespace {

// The longest run from `at` through the free cells, every run tried; the
// first step never to `behind`.
int Longest(Board& board, Cell at, Cell behind) {
  int best = 0;
  for (Heading h : kHeadings) {
    const Cell next = static_cast<Cell>(at + kStep[h]);
    if (next == behind || !board.Free(next)) continue;
    board.Take(next);
    best = std::max(best, 1 + Longest(board, next, Cell{-1}));
    board.Release(next);
  }
  return best;
}

// A box of `width` by `height` cells at arena (5, 5), everything else taken,
// about one cell in five of it taken at random, the head on a free cell
// facing a random way. The cell behind the head stays free now and then, as
// the cell a head starts from does.
struct Space {
  Board board;
  Cell head = 0;
  Heading direction = kUp;
};
Space RandomSpace(std::mt19937& random, int width, int height) {
  Space space;
  for (int x = 1; x <= kArenaColumns; ++x) {
    for (int y = 1; y <= kArenaRows; ++y) space.board.Take(CellAt(x, y));
  }
  std::vector<Cell> free;
  for (int x = 5; x < 5 + width; ++x) {
    for (int y = 5; y < 5 + height; ++y) {
      if (random() % 5 == 0) continue;
      space.board.Release(CellAt(x, y));
      free.push_back(CellAt(x, y));
    }
  }
  space.head = free[random() % free.size()];
  space.board.Take(space.head);
  space.direction = static_cast<Heading>(1 + random() % 4);
  const Cell behind = static_cast<Cell>(space.head - kStep[space.direction]);
  if (random() % 2 == 0) space.board.Take(behind);
  return space;
}

Cell Behind(const Space& space) { return static_cast<Cell>(space.head - kStep[space.direction]); }

TEST(FillSearch, FindsTheLongestRunOnRandomSpaces) {
  std::mt19937 random(20270104);
  int compared = 0;
  for (int trial = 0; trial < 300; ++trial) {
    Space space = RandomSpace(random, 4 + trial % 3, 4 + trial % 2);
    FillSearch search;
    const std::optional<FillSearch::Run> run = search.Longest(
        space.board, space.head, space.direction, 60, [] { return 1000; }, std::int64_t{1} << 40);
    const int longest = Longest(space.board, space.head, Behind(space));
    if (longest == 0) {
      EXPECT_FALSE(run) << "trial " << trial;
      continue;
    }
    ASSERT_TRUE(run) << "trial " << trial;
    EXPECT_EQ(run->length, longest) << "trial " << trial;
    // The first move starts a run that long, and never turns back.
    const Cell first = static_cast<Cell>(space.head + kStep[run->first]);
    EXPECT_NE(run->first, Opposite(space.direction)) << "trial " << trial;
    ASSERT_TRUE(space.board.Free(first)) << "trial " << trial;
    space.board.Take(first);
    EXPECT_EQ(1 + Longest(space.board, first, Cell{-1}), longest) << "trial " << trial;
    ++compared;
  }
  EXPECT_GT(compared, 200);
}

TEST(FillSearch, FollowsTheRunItFoundToTheEnd) {
  std::mt19937 random(7);
  for (int trial = 0; trial < 40; ++trial) {
    Space space = RandomSpace(random, 6, 5);
    FillSearch search;
    std::optional<FillSearch::Run> run = search.Longest(
        space.board, space.head, space.direction, 60, [] { return 1000; }, std::int64_t{1} << 40);
    if (!run) continue;
    const int length = run->length;
    int filled = 0;
    while (run) {
      EXPECT_EQ(run->length, length - filled) << "trial " << trial;
      space.head = static_cast<Cell>(space.head + kStep[run->first]);
      space.direction = run->first;
      ASSERT_TRUE(space.board.Free(space.head)) << "trial " << trial;
      space.board.Take(space.head);
      ++filled;
      // Almost no work left: the run already found must carry it.
      run = search.Longest(
          space.board, space.head, space.direction, 60, [] { return 1000; }, 0);
    }
    EXPECT_EQ(filled, length) << "trial " << trial;
  }
}

TEST(FillSearch, LeavesLargerSpacesAndUnfinishedSearchesToTheCaller) {
  // An open box of 8 by 6, the head in its top-left corner facing right.
  Space space;
  for (int x = 1; x <= kArenaColumns; ++x) {
    for (int y = 1; y <= kArenaRows; ++y) space.board.Take(CellAt(x, y));
  }
  for (int x = 5; x < 13; ++x) {
    for (int y = 5; y < 11; ++y) space.board.Release(CellAt(x, y));
  }
  space.head = CellAt(5, 5);
  space.direction = kRight;
  space.board.Take(space.head);
  FillSearch search;
  EXPECT_FALSE(search.Longest(
      space.board, space.head, space.direction, 20, [] { return 1000; }, 1 << 20));
  // No work at all: the first run found is finished but proves nothing,
  // unless it fills what the caller asked for.
  EXPECT_FALSE(search.Longest(
      space.board, space.head, space.direction, 60, [] { return 1000; }, 0));
  EXPECT_TRUE(search.Longest(
      space.board, space.head, space.direction, 60, [] { return 1; }, 0));
}

}  // namespace
}  // namespace zorbicle::ai
