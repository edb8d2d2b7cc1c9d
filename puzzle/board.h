// SPDX-License-Identifier: MIT
// The state of the level being played and the three operations that put a level on the board.
#pragma once

#include <cstdint>

#include "puzzle/cell.h"

// One working board per level; only LevelBoards[CurrentLevel] is played and drawn.
extern std::array<Board, LevelCount> LevelBoards;
// CellGoal where the current level's template holds a goal, CellFloor elsewhere.
extern Board GoalLayer;
extern std::int32_t CurrentLevel;  // 0..5
extern std::int32_t KeeperCol;
extern std::int32_t KeeperRow;
extern std::uint8_t LevelSolved;  // 1 once the last box has reached a goal

// Starts level CurrentLevel afresh from its template.
void LoadLevel();
// Refreshes the working boards of levels 2 to 6, then loads level CurrentLevel.
void ResetGame();
// Moves on to the next level when LevelSolved is 1: called at the end of every frame tick.
void AdvanceLevel();
