// SPDX-License-Identifier: MIT
// Board squares, boards shown as text, and the four arrow keys with the step each one makes.
#pragma once

#include <cctype>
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

// Its name is also the key's X name ("Left"), and its initial the letter of its move in the
// stored solutions: l r u d a step, L R U D a push.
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

// The arrow of a move letter; nullptr for any other character.
inline const Arrow* ArrowFor(char move) {
  for (const Arrow& arrow : Arrows)
    if (std::tolower(static_cast<unsigned char>(move)) == std::tolower(arrow.Name[0]))
      return &arrow;
  return nullptr;
}

// A square the keeper can step onto without a push.
inline bool Walkable(CellCode code) {
  return code == CellFloor || code == CellGoal;
}

// Where a board's keeper stands; (-1, -1) when it has none.
inline Square KeeperOn(const Board& board) {
  for (int r = 0; r < BoardRows; ++r)
    for (int c = 0; c < BoardCols; ++c)
      if (board[r][c] == CellKeeper) return {c, r};
  return {-1, -1};
}

// The first arrow that walks the keeper at `keeper` onto free floor; nullptr when it is walled
// in.
inline const Arrow* ArrowOntoFloor(const Board& board, Square keeper) {
  for (const Arrow& arrow : Arrows) {
    const Square to = arrow.Beside(keeper);
    if (Walkable(board[to.Row][to.Col])) return &arrow;
  }
  return nullptr;
}
