// SPDX-License-Identifier: MIT
// The built-in level table and the text form the levels are written in.
//
// A level is 19 rows of 24 characters, one character a square:
//   ' ' floor   '#' wall   'B' box   'G' goal   'K' keeper
#pragma once

#include <string_view>

#include "puzzle/cell.h"

using LevelText = std::array<std::string_view, BoardRows>;

constexpr bool IsLevelChar(char c) {
  return c == ' ' || c == '#' || c == 'B' || c == 'G' || c == 'K';
}

constexpr CellCode CellFromChar(char c) {
  switch (c) {
    case '#':
      return CellWall;
    case 'B':
      return CellBox;
    case 'G':
      return CellGoal;
    case 'K':
      return CellKeeper;
    default:
      return CellFloor;
  }
}

constexpr char CharFromCell(CellCode code) {
  constexpr std::string_view chars = " #BG*K";
  return code >= 0 && code < static_cast<CellCode>(chars.size()) ? chars[code] : '?';
}

// True when every row has 24 characters of the level alphabet.
constexpr bool IsWellFormed(const LevelText& text) {
  for (std::string_view row : text) {
    if (row.size() != BoardCols) return false;
    for (char c : row)
      if (!IsLevelChar(c)) return false;
  }
  return true;
}

constexpr Board BoardFromText(const LevelText& text) {
  Board board{};
  for (int r = 0; r < BoardRows; ++r)
    for (int c = 0; c < BoardCols; ++c) board[r][c] = CellFromChar(text[r][c]);
  return board;
}

// The six levels as boards; never changed at run time.
extern const std::array<Board, LevelCount> LevelTemplates;
