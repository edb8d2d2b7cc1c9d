// SPDX-License-Identifier: MIT
// Board geometry and the codes of one board square.
#pragma once

#include <array>
#include <cstdint>

using CellCode = std::int32_t;

enum : CellCode {
  CellFloor = 0,  // empty floor; also every square outside the walls
  CellWall = 1,
  CellBox = 2,
  CellGoal = 3,
  CellBoxOnGoal = 4,
  CellKeeper = 5,  // on floor or on a goal; GoalLayer says which
};

constexpr int LevelCount = 6;
constexpr int BoardRows = 19;
constexpr int BoardCols = 24;

// One board, indexed [row][column].
using Board = std::array<std::array<CellCode, BoardCols>, BoardRows>;
