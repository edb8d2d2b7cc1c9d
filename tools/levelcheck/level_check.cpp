// SPDX-License-Identifier: MIT
#include "tools/levelcheck/level_check.h"

#include <vector>

namespace levelcheck {

namespace {

struct Square {
  int Col;
  int Row;
};

// Column and row offsets of the four neighbours. Diagonals are left out, so areas that touch only
// at a corner count as separate.
constexpr Square Steps[] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};

bool OnGrid(int col, int row) {
  return col >= 0 && col < BoardCols && row >= 0 && row < BoardRows;
}

bool OnEdge(int col, int row) {
  return col == 0 || col == BoardCols - 1 || row == 0 || row == BoardRows - 1;
}

std::string At(int col, int row) {
  return "(" + std::to_string(col) + ", " + std::to_string(row) + ")";
}

// Marks in `seen` every non-wall square 4-connected to the squares of `queue`.
void Flood(const Board& board, std::vector<Square> queue, SquareSet& seen) {
  // The starting squares are marked without any test, so callers must pass squares that are on the
  // grid and not wall. An empty queue leaves `seen` as it was.
  for (Square s : queue) seen[s.Row][s.Col] = true;
  while (!queue.empty()) {
    const Square s = queue.back();
    queue.pop_back();
    for (Square d : Steps) {
      const int col = s.Col + d.Col;
      const int row = s.Row + d.Row;
      // The grid test has to come first: it short-circuits the two lookups, which would otherwise
      // index past the arrays at the border.
      if (!OnGrid(col, row) || seen[row][col] || board[row][col] == CellWall) continue;
      // Marking on entry to the queue, not on removal, keeps a square with several open neighbours
      // from being queued more than once.
      seen[row][col] = true;
      queue.push_back({col, row});
    }
  }
}

// The non-wall squares that can be reached from the outermost rows and columns.
SquareSet FindOutside(const Board& board) {
  // One flood starts from all open border squares together, so separate areas outside the walls
  // are all found in a single pass.
  std::vector<Square> edge;
  for (int r = 0; r < BoardRows; ++r)
    for (int c = 0; c < BoardCols; ++c)
      if (OnEdge(c, r) && board[r][c] != CellWall) edge.push_back({c, r});
  SquareSet outside{};
  Flood(board, edge, outside);
  return outside;
}

// CellBoxOnGoal is left out, so a box already standing on a goal breaks rule 1.
bool IsStartCode(CellCode code) {
  return code == CellFloor || code == CellWall || code == CellBox || code == CellGoal ||
         code == CellKeeper;
}

void CheckCodes(const Board& board, std::vector<Violation>& found) {
  for (int r = 0; r < BoardRows; ++r)
    for (int c = 0; c < BoardCols; ++c)
      if (!IsStartCode(board[r][c]))
        found.push_back({1, "square " + At(c, r) + " holds code " + std::to_string(board[r][c]) +
                                ", which no level may start with"});
}

void CheckInterior(const Board& board, const SquareSet& interior, std::vector<Violation>& found) {
  // Collected in a flag so that a leaking interior gives one violation, however many border
  // squares it reaches.
  bool touchesEdge = false;
  for (int r = 0; r < BoardRows; ++r) {
    for (int c = 0; c < BoardCols; ++c) {
      const CellCode code = board[r][c];
      if (interior[r][c] && OnEdge(c, r)) touchesEdge = true;
      if (!interior[r][c] && (code == CellBox || code == CellGoal))
        found.push_back({4, std::string(code == CellBox ? "the box" : "the goal") + " at " +
                                At(c, r) + " lies outside the interior"});
    }
  }
  if (touchesEdge)
    found.push_back({4, "the interior is not closed in: it reaches the outermost rows or columns"});
}

void CheckOutside(const Board& board, const SquareSet& interior, std::vector<Violation>& found) {
  const SquareSet outside = FindOutside(board);
  for (int r = 0; r < BoardRows; ++r) {
    for (int c = 0; c < BoardCols; ++c) {
      if (interior[r][c] || board[r][c] == CellWall) continue;
      // A box or goal out here is reported twice, under rule 4 by CheckInterior and under rule 5
      // here. Only floor goes on to the pocket test.
      if (board[r][c] != CellFloor)
        found.push_back({5, "square " + At(c, r) + " outside the interior is not floor"});
      else if (!outside[r][c])
        found.push_back({5, "square " + At(c, r) + " is an enclosed pocket"});
    }
  }
}

}  // namespace

SquareSet FindInterior(const Board& board) {
  std::vector<Square> keeper;
  for (int r = 0; r < BoardRows; ++r)
    for (int c = 0; c < BoardCols; ++c)
      if (board[r][c] == CellKeeper) keeper = {{c, r}};
  // Without a keeper the queue is empty and the flood marks nothing.
  SquareSet interior{};
  Flood(board, keeper, interior);
  return interior;
}

LevelStats MeasureLevel(const Board& board) {
  const SquareSet interior = FindInterior(board);
  LevelStats stats;
  for (int r = 0; r < BoardRows; ++r) {
    for (int c = 0; c < BoardCols; ++c) {
      const CellCode code = board[r][c];
      // The comparisons add 0 or 1. On a level that keeps the rules, Interior is FloorInside plus
      // boxes, goals and the keeper: 43 + 6 + 6 + 1 = 56.
      stats.Walls += code == CellWall;
      stats.Boxes += code == CellBox;
      stats.Goals += code == CellGoal;
      stats.Interior += interior[r][c];
      stats.FloorInside += interior[r][c] && code == CellFloor;
      if (code == CellKeeper) {
        stats.KeeperCol = c;
        stats.KeeperRow = r;
      }
      if (code == CellFloor) continue;
      // Each row starts again at column 0, so a later row can still lower FirstCol. Rows only
      // ascend, so the first square that is not floor settles FirstRow and the latest one gives
      // LastRow.
      if (stats.FirstCol < 0 || c < stats.FirstCol) stats.FirstCol = c;
      if (c > stats.LastCol) stats.LastCol = c;
      if (stats.FirstRow < 0) stats.FirstRow = r;
      stats.LastRow = r;
    }
  }
  return stats;
}

std::vector<Violation> CheckLevel(const Board& board) {
  std::vector<Violation> found;
  CheckCodes(board, found);
  const LevelStats stats = MeasureLevel(board);
  // Counted separately because LevelStats keeps only the position of the last keeper, which can't
  // tell one from several.
  int keepers = 0;
  for (const auto& row : board)
    for (CellCode code : row) keepers += code == CellKeeper;
  if (keepers != 1)
    found.push_back({2, "the level holds " + std::to_string(keepers) + " keepers instead of one"});
  if (stats.Boxes != stats.Goals)
    found.push_back(
        {3, std::to_string(stats.Boxes) + " boxes but " + std::to_string(stats.Goals) + " goals"});
  // Stops here because with an empty interior every box and goal would also be reported as lying
  // outside. With several keepers the checks go on, using the last one's interior.
  if (keepers == 0) {
    found.push_back({4, "without a keeper the level has no interior"});
    return found;
  }
  const SquareSet interior = FindInterior(board);
  CheckInterior(board, interior, found);
  CheckOutside(board, interior, found);
  return found;
}

std::string FormatStats(const LevelStats& s) {
  using std::to_string;
  return to_string(s.Walls) + " | " + to_string(s.Boxes) + " | " + to_string(s.Goals) + " | " +
         to_string(s.FloorInside) + " | " + to_string(s.Interior) + " | " +
         At(s.KeeperCol, s.KeeperRow) + " | columns " + to_string(s.FirstCol) + ".." +
         to_string(s.LastCol) + ", rows " + to_string(s.FirstRow) + ".." + to_string(s.LastRow);
}

}  // namespace levelcheck
