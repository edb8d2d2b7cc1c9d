// SPDX-License-Identifier: MIT
// The content rules every level of the table must keep, and the numbers that describe a level.
//
// The move rule reads a square off the grid as wall; a level keeps the keeper and every box inside
// a walled interior clear of the outermost rows and columns all the same. This is where that is
// checked, for the built-in table and for any level written as text.
#pragma once

#include <string>
#include <vector>

#include "puzzle/cell.h"

namespace levelcheck {

// One flag per square, indexed [row][column] like a Board.
using SquareSet = std::array<std::array<bool, BoardCols>, BoardRows>;

// The squares reachable from the keeper through squares that are not walls. Where a board holds
// several keepers the last in reading order counts, as it does when a level is loaded; with no
// keeper the set is empty.
SquareSet FindInterior(const Board& board);

struct LevelStats {
  int Walls = 0;
  int Boxes = 0;
  int Goals = 0;
  int FloorInside = 0;  // floor squares of the interior, the keeper's square not included
  int Interior = 0;
  int KeeperCol = -1;
  int KeeperRow = -1;
  // The columns and rows spanned by the squares that are not floor; -1 on an empty board.
  int FirstCol = -1;
  int LastCol = -1;
  int FirstRow = -1;
  int LastRow = -1;
  bool operator==(const LevelStats&) const = default;
};

LevelStats MeasureLevel(const Board& board);

// A broken content rule: its number (1 to 5) and what is wrong, with the square where it helps.
struct Violation {
  int Rule = 0;
  std::string What;
  bool operator==(const Violation&) const = default;
};

// Checks the five content rules:
//   1. only floor, wall, box, goal and keeper occur;
//   2. exactly one keeper;
//   3. as many boxes as goals;
//   4. the interior is closed in by walls, holds every box and goal and touches none of the
//      outermost rows and columns;
//   5. every square outside the interior that is not a wall is floor, and there are no enclosed
//      pockets: every non-wall square inside the walls belongs to the interior.
// Returns nothing for a good level.
std::vector<Violation> CheckLevel(const Board& board);

// The statistics in one line, in the columns of the level table:
// "70 | 6 | 6 | 43 | 56 | (14, 12) | columns 3..21, rows 4..14".
std::string FormatStats(const LevelStats& stats);

}  // namespace levelcheck
