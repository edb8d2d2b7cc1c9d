// SPDX-License-Identifier: MIT
// Small boards drawn as text for the puzzle tests, and the state they are played on.
//
// A picture is a few rows of characters laid onto the board at an origin square; everything it
// does not cover is floor:
//   ' ' floor   '#' wall   'B' box   'G' goal   '*' box on a goal
//   'K' keeper on floor   '+' keeper on a goal
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/headless.h"
#include "platform/sound.h"
#include "puzzle/board.h"
#include "puzzle/cell.h"
#include "puzzle/levels.h"
#include "puzzle/move.h"
#include "puzzle/sound_cues.h"
#include "tests/unit/support/squares.h"

using Picture = std::vector<std::string_view>;

// A picture as the working board, the goal layer and the keeper's square it stands for.
struct Fixture {
  Board Cells{};
  Board Goals{};
  Square Keeper{-1, -1};
};

inline Fixture FixtureFrom(const Picture& rows, Square origin = {}) {
  Fixture f;
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
    for (int c = 0; c < static_cast<int>(rows[r].size()); ++c) {
      const int col = origin.Col + c;
      const int row = origin.Row + r;
      CellCode cell = CellFloor;
      CellCode goal = CellFloor;
      switch (rows[r][c]) {
        case ' ':
          break;
        case '#':
          cell = CellWall;
          break;
        case 'B':
          cell = CellBox;
          break;
        case 'G':
          cell = goal = CellGoal;
          break;
        case '*':
          cell = CellBoxOnGoal;
          goal = CellGoal;
          break;
        case 'K':
          cell = CellKeeper;
          f.Keeper = {col, row};
          break;
        case '+':
          cell = CellKeeper;
          goal = CellGoal;
          f.Keeper = {col, row};
          break;
        default:
          ADD_FAILURE() << "unknown picture character '" << rows[r][c] << "'";
      }
      f.Cells[row][col] = cell;
      f.Goals[row][col] = goal;
    }
  }
  return f;
}

// Puts a picture on the board of the level being played, as LoadLevel would put a template.
inline void PlaceFixture(const Picture& rows, Square origin = {}) {
  const Fixture f = FixtureFrom(rows, origin);
  LevelBoards[CurrentLevel] = f.Cells;
  GoalLayer = f.Goals;
  KeeperCol = f.Keeper.Col;
  KeeperRow = f.Keeper.Row;
}

// A board that matches no template anywhere: a template never holds a box on a goal.
inline Board DirtyBoard() {
  Board board;
  for (auto& row : board) row.fill(CellBoxOnGoal);
  return board;
}

// In the order of Arrows.
enum class Dir { Left, Right, Up, Down };

// Aims at the keeper's neighbour the way the arrow key does, then tries the move.
inline void Move(const Arrow& arrow) {
  const Square target = arrow.Beside({KeeperCol, KeeperRow});
  TargetCol = target.Col;
  TargetRow = target.Row;
  TryMove();
}

inline void Move(Dir d) {
  Move(Arrows[static_cast<int>(d)]);
}

inline void Moves(std::initializer_list<Dir> dirs) {
  for (Dir d : dirs) Move(d);
}

// Every piece of puzzle state back to its value at process start, and nothing heard yet.
inline void ClearPuzzleState() {
  LevelBoards = {};
  GoalLayer = {};
  CurrentLevel = 0;
  KeeperCol = KeeperRow = 0;
  LevelSolved = 0;
  TargetCol = TargetRow = BeyondCol = BeyondRow = 0;
  ClearSoundLog();
}

class PuzzleTest : public ::testing::Test {
 protected:
  void SetUp() override { ClearPuzzleState(); }
  void TearDown() override { ClearPuzzleState(); }
};

inline const PlayedSound StepCue{StepSound, SND_ASYNC};
inline const PlayedSound PushCue{PushSound, SND_ASYNC};
inline const PlayedSound LevelCue{LevelSound, SND_SYNC};
