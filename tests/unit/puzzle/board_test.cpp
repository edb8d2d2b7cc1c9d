// SPDX-License-Identifier: MIT
// Loading, restarting and advancing levels. These run on the built-in table, whatever its
// content, and compare the boards with its templates.
#include <string>

#include "tests/unit/puzzle/puzzle_fixture.h"

namespace {

// The goal layer a level's template gives: its goals, floor everywhere else.
Board GoalsOf(const Board& level) {
  Board goals{};
  for (int r = 0; r < BoardRows; ++r)
    for (int c = 0; c < BoardCols; ++c)
      goals[r][c] = level[r][c] == CellGoal ? CellGoal : CellFloor;
  return goals;
}

// The only square of the template that holds the keeper.
Square KeeperOf(const Board& level) {
  for (int r = 0; r < BoardRows; ++r)
    for (int c = 0; c < BoardCols; ++c)
      if (level[r][c] == CellKeeper) return {c, r};
  return {-1, -1};
}

void DirtyEveryBoard() {
  for (Board& board : LevelBoards) board = DirtyBoard();
  GoalLayer = DirtyBoard();
  KeeperCol = KeeperRow = -1;
}

// Level `level` as LoadLevel leaves it: the template on its board and the play state to match.
void ExpectFreshLevel(int level) {
  const Board& level_template = LevelTemplates[level];
  EXPECT_EQ(ShowBoard(LevelBoards[level]), ShowBoard(level_template)) << "level index " << level;
  EXPECT_EQ(ShowBoard(GoalLayer), ShowBoard(GoalsOf(level_template)));
  EXPECT_EQ(KeeperSquare(), KeeperOf(level_template));
  EXPECT_EQ(LevelSolved, 0);
}

using LevelPaths = PuzzleTest;

TEST_F(LevelPaths, LoadLevelAfterMovesStartsTheLevelAfresh) {
  CurrentLevel = 2;
  ResetGame();
  const auto others = LevelBoards;
  Moves({Dir::Left, Dir::Up, Dir::Up, Dir::Right, Dir::Down, Dir::Right});
  // Whatever those moves did on the template, make sure the level is well away from its start.
  LevelBoards[2][0][0] = CellBox;
  GoalLayer = DirtyBoard();
  KeeperCol = KeeperRow = 0;
  LevelSolved = 1;
  TargetCol = 7, TargetRow = 8, BeyondCol = 9, BeyondRow = 10;

  LoadLevel();

  ExpectFreshLevel(2);
  EXPECT_EQ(CurrentLevel, 2);
  for (int l = 0; l < LevelCount; ++l) {
    if (l == 2) continue;
    EXPECT_EQ(ShowBoard(LevelBoards[l]), ShowBoard(others[l])) << "board of level index " << l;
  }
  EXPECT_EQ((Square{TargetCol, TargetRow}), (Square{7, 8}));
  EXPECT_EQ((Square{BeyondCol, BeyondRow}), (Square{9, 10}));
}

// ResetGame refreshes the boards of levels 2 to 6 and loads the level being played; level 1's
// board is refreshed only by that load.
TEST_F(LevelPaths, ResetGameRefreshesTheBoardsAndKeepsTheLevel) {
  for (int level = 0; level < LevelCount; ++level) {
    SCOPED_TRACE("CurrentLevel " + std::to_string(level));
    ClearPuzzleState();
    DirtyEveryBoard();
    LevelSolved = 1;
    CurrentLevel = level;

    ResetGame();

    EXPECT_EQ(CurrentLevel, level);
    ExpectFreshLevel(level);
    for (int l = 1; l < LevelCount; ++l)
      EXPECT_EQ(ShowBoard(LevelBoards[l]), ShowBoard(LevelTemplates[l])) << "level index " << l;
    const Board& first = level == 0 ? LevelTemplates[0] : DirtyBoard();
    EXPECT_EQ(ShowBoard(LevelBoards[0]), ShowBoard(first));
    EXPECT_TRUE(SoundLog().empty());
  }
}

TEST_F(LevelPaths, SolvingLevelsOneToFivePlaysTheLevelCueAndLoadsTheNext) {
  for (int level = 0; level + 1 < LevelCount; ++level) {
    SCOPED_TRACE("solved level index " + std::to_string(level));
    ClearPuzzleState();
    DirtyEveryBoard();
    CurrentLevel = level;
    LevelSolved = 1;

    AdvanceLevel();

    EXPECT_EQ(SoundLog(), std::vector{LevelCue});
    EXPECT_EQ(CurrentLevel, level + 1);
    ExpectFreshLevel(level + 1);
    // Only the new level is loaded; the solved one and the rest keep their boards.
    for (int l = 0; l < LevelCount; ++l) {
      if (l == level + 1) continue;
      EXPECT_EQ(ShowBoard(LevelBoards[l]), ShowBoard(DirtyBoard())) << "level index " << l;
    }
  }
}

TEST_F(LevelPaths, SolvingLevelSixStartsOverSilentlyFromFreshBoards) {
  DirtyEveryBoard();
  CurrentLevel = LevelCount - 1;
  LevelSolved = 1;

  AdvanceLevel();

  EXPECT_TRUE(SoundLog().empty());
  EXPECT_EQ(CurrentLevel, 0);
  ExpectFreshLevel(0);
  for (int l = 1; l < LevelCount; ++l)
    EXPECT_EQ(ShowBoard(LevelBoards[l]), ShowBoard(LevelTemplates[l])) << "level index " << l;
}

TEST_F(LevelPaths, AdvanceLevelWhileUnsolvedChangesNothing) {
  DirtyEveryBoard();
  CurrentLevel = 4;
  LevelBoards[4] = LevelTemplates[0];
  KeeperCol = 3, KeeperRow = 6;
  const auto boards = LevelBoards;
  const Board goals = GoalLayer;

  AdvanceLevel();

  EXPECT_EQ(CurrentLevel, 4);
  for (int l = 0; l < LevelCount; ++l)
    EXPECT_EQ(ShowBoard(LevelBoards[l]), ShowBoard(boards[l])) << "level index " << l;
  EXPECT_EQ(ShowBoard(GoalLayer), ShowBoard(goals));
  EXPECT_EQ(KeeperSquare(), (Square{3, 6}));
  EXPECT_EQ(LevelSolved, 0);
  EXPECT_TRUE(SoundLog().empty());
}

// Enter between the completing push and the end of the tick: the level starts again and the
// tick's advance finds nothing to do.
TEST_F(LevelPaths, LoadLevelAfterTheCompletingPushCancelsTheAdvance) {
  CurrentLevel = 1;
  // clang-format off
  PlaceFixture({"#####",
                "#KBG#",
                "#####"});
  // clang-format on
  Move(Dir::Right);
  ASSERT_EQ(LevelSolved, 1);
  ClearSoundLog();

  LoadLevel();
  AdvanceLevel();

  EXPECT_EQ(CurrentLevel, 1);
  ExpectFreshLevel(1);
  EXPECT_TRUE(SoundLog().empty());
}

// Delete on level 4: the game starts over from level 1 as it was built.
TEST_F(LevelPaths, StartingOverFromLevelFourGivesFreshBoards) {
  CurrentLevel = 3;
  ResetGame();
  Moves({Dir::Right, Dir::Down});
  LevelBoards[0] = DirtyBoard();

  CurrentLevel = 0;
  ResetGame();

  ExpectFreshLevel(0);
  for (int l = 0; l < LevelCount; ++l)
    EXPECT_EQ(ShowBoard(LevelBoards[l]), ShowBoard(LevelTemplates[l])) << "level index " << l;
}

}  // namespace
