// SPDX-License-Identifier: MIT
// The measures of a level as a player meets it, on rooms small enough to count by hand.
#include "tools/levelcheck/measures.h"

#include <gtest/gtest.h>

#include "puzzle/levels.h"
#include "tests/unit/puzzle/small_room.h"
#include "tools/levelcheck/solver.h"

namespace {

// Two boxes go up onto the top row and along it into a bay of two goals, which fills from its
// far end: the box that takes the near goal first shuts the far one.
constexpr LevelText BayRoom = {
    "                        ", "                        ", "  #########             ",
    "  #GG     #             ", "  #### BB #             ", "     #  K #             ",
    "     ######             ", "                        ", "                        ",
    "                        ", "                        ", "                        ",
    "                        ", "                        ", "                        ",
    "                        ", "                        ", "                        ",
    "                        ",
};

TEST(FatalAlongLine, CountsThePushesThatLeaveNoSolution) {
  const Board board = BoardFromText(GoodRoom);
  const levelcheck::SolveResult result = levelcheck::Solve(board);
  ASSERT_EQ(result.Outcome, levelcheck::SolveOutcome::Solved);
  const levelcheck::FatalCount count = levelcheck::FatalAlongLine(board, result.Moves);
  // Before the first push the box, with a wall on its left and the pillar on its right, can go
  // up (the way on) or down onto the bottom row; before the second, right onto the goal or left
  // into the corner. Down and left leave it where no goal can be reached.
  EXPECT_EQ(count.Pushes, 4);
  EXPECT_EQ(count.Fatal, 2);
  EXPECT_EQ(count.Unsettled, 0);
}

TEST(FatalAlongLine, FindsNoFatalPushWhereEveryPushCanBeTakenBack) {
  // The box in the middle of an open room with its goal beside it: pushed any way, the keeper
  // can walk round and push it back.
  constexpr LevelText OpenRoom = {
      "                        ", "                        ", "  #######               ",
      "  #     #               ", "  #     #               ", "  #  BG #               ",
      "  #     #               ", "  #   K #               ", "  #######               ",
      "                        ", "                        ", "                        ",
      "                        ", "                        ", "                        ",
      "                        ", "                        ", "                        ",
      "                        ",
  };
  const levelcheck::FatalCount count = levelcheck::FatalAlongLine(BoardFromText(OpenRoom), "lluuR");
  EXPECT_EQ(count.Pushes, 4);
  EXPECT_EQ(count.Fatal, 0);
}

TEST(FinishedPlayouts, FinishWhenTheOrderIsFreeAndHalfTheTimeWhenItIsForced) {
  EXPECT_EQ(levelcheck::FinishedPlayouts(BoardFromText(GoodRoom), 300, 1), 300);
  // The first box draws the near or the far goal of the bay alike; only the far one lets the
  // second box in.
  const int finished = levelcheck::FinishedPlayouts(BoardFromText(BayRoom), 3000, 7);
  EXPECT_GT(finished, 1300);
  EXPECT_LT(finished, 1700);
}

TEST(FinishedPlayouts, RepeatWithTheirSeed) {
  const Board board = BoardFromText(BayRoom);
  EXPECT_EQ(levelcheck::FinishedPlayouts(board, 500, 42),
            levelcheck::FinishedPlayouts(board, 500, 42));
}

TEST(GreedyPlacements, TakesTheNearestGoalAndShutsTheBay) {
  EXPECT_EQ(levelcheck::GreedyPlacements(BoardFromText(GoodRoom)), 1);
  // The nearer goal of the bay is the near end, after which the far end cannot be reached.
  EXPECT_EQ(levelcheck::GreedyPlacements(BoardFromText(BayRoom)), 1);
}

TEST(RoomPerBox, CountsTheSquaresNoBoxStandsOnAndThoseABoxCouldUse) {
  const Board board = BoardFromText(BayRoom);
  // 15 squares inside, 2 boxes. From 6 of them no box can reach a goal (the bottom row, the top
  // row's right corner and the square below it), which leaves 9 live squares, 7 of them free.
  EXPECT_DOUBLE_EQ(levelcheck::FreeSquaresPerBox(board), 6.5);
  EXPECT_DOUBLE_EQ(levelcheck::LiveSquaresPerBox(board), 3.5);
}

}  // namespace
