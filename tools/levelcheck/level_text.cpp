// SPDX-License-Identifier: MIT
#include "tools/levelcheck/level_text.h"

#include "puzzle/levels.h"

namespace levelcheck {

namespace {

// Characters outside the alphabet still get a code, so the level can be parsed to its end and the
// content check can name the square.
CellCode CodeOf(char c) {
  if (IsLevelChar(c)) return CellFromChar(c);
  return c == CharFromCell(CellBoxOnGoal) ? CellBoxOnGoal : -1;
}

}  // namespace

ParsedLevel ParseLevel(std::istream& in) {
  ParsedLevel level;
  std::string line;
  int row = 0;
  for (; std::getline(in, line); ++row) {
    // getline strips only the newline; a carriage return left by Windows line endings would make a
    // 24-character row count as 25.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (row >= BoardRows) {
      if (line.find_first_not_of(' ') == std::string::npos) continue;  // blank lines at the end
      level.Errors.push_back("more than " + std::to_string(BoardRows) + " rows");
      // `row` is already at least BoardRows here, so the check for too few rows stays quiet.
      break;
    }
    if (line.size() != BoardCols)
      level.Errors.push_back("row " + std::to_string(row) + " has " + std::to_string(line.size()) +
                             " characters instead of " + std::to_string(BoardCols));
    // Both bounds matter: a short row leaves its remaining squares at their initial value, and a
    // long one is cut at the board's width.
    for (std::size_t c = 0; c < line.size() && c < BoardCols; ++c)
      level.Squares[row][c] = CodeOf(line[c]);
  }
  if (row < BoardRows)
    level.Errors.push_back("only " + std::to_string(row) + " rows instead of " +
                           std::to_string(BoardRows));
  return level;
}

}  // namespace levelcheck
