// Board squares, boards shown as text, and the four arrow keys with the step each one makes.
#pragma once

#include <ostream>
#include <string>

#include "platform/keys.h"
#include "puzzle/board.h"
#include "puzzle/levels.h"

struct Square {
  int Col = 0;
  int Row = 0;
  bool operator==(const Square&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Square& s) {
  return out << "(" << s.Col << ", " << s.Row << ")";
}

inline Square KeeperSquare() {
  return {KeeperCol, KeeperRow};
}

// One text row per board row, so a failed comparison shows where the boards differ.
inline std::string ShowBoard(const Board& board) {
  std::string text;
  for (const auto& row : board) {
    for (CellCode code : row) text += CharFromCell(code);
    text += "|\n";
  }
  return text;
}

struct Arrow {
  const char* Name;
  WORD Key;    // the code the key handler gets
  int Dx, Dy;  // the keeper's step, in columns and rows
  Square Beside(Square s) const { return {s.Col + Dx, s.Row + Dy}; }
};

inline constexpr Arrow Arrows[] = {
    {"Left", VK_LEFT, -1, 0},
    {"Right", VK_RIGHT, 1, 0},
    {"Up", VK_UP, 0, -1},
    {"Down", VK_DOWN, 0, 1},
};
