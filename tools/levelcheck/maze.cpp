// SPDX-License-Identifier: MIT
#include "tools/levelcheck/maze.h"

#include "tools/levelcheck/level_check.h"

namespace levelcheck {

namespace {

// Fills in, for one goal, how many pushes a lone box needs from every square.
std::vector<int> PushesTo(const Maze& maze, int goal) {
  std::vector<int> dist(maze.Size, Far);
  std::vector<int> queue = {goal};
  dist[goal] = 0;
  for (std::size_t i = 0; i < queue.size(); ++i) {
    const int to = queue[i];
    for (int d = 0; d < 4; ++d) {
      // The box came to `to` from `from`, pushed by a keeper standing behind it.
      const int from = maze.Next[to][d ^ 1];
      if (from < 0 || maze.Next[from][d ^ 1] < 0 || dist[from] != Far) continue;
      dist[from] = dist[to] + 1;
      queue.push_back(from);
    }
  }
  return dist;
}

}  // namespace

Maze BuildMaze(const Board& board) {
  const SquareSet interior = FindInterior(board);
  std::array<std::array<int, BoardCols>, BoardRows> number{};
  Maze maze;
  for (int r = 0; r < BoardRows; ++r)
    for (int c = 0; c < BoardCols; ++c) number[r][c] = interior[r][c] ? maze.Size++ : -1;
  maze.Next.resize(maze.Size);
  maze.Goal.resize(maze.Size);
  for (int r = 0; r < BoardRows; ++r) {
    for (int c = 0; c < BoardCols; ++c) {
      const int s = number[r][c];
      if (s < 0) continue;
      maze.Col.push_back(c);
      maze.Row.push_back(r);
      for (int d = 0; d < 4; ++d) {
        const int col = c + DirCol[d];
        const int row = r + DirRow[d];
        const bool inside = col >= 0 && col < BoardCols && row >= 0 && row < BoardRows;
        maze.Next[s][d] = inside ? number[row][col] : -1;
      }
      // A box may start on a goal when a measure asks about a position met in play.
      const CellCode code = board[r][c];
      maze.Goal[s] = code == CellGoal || code == CellBoxOnGoal;
      if (code == CellBox || code == CellBoxOnGoal)
        maze.StartBoxes.push_back(static_cast<Square>(s));
      if (board[r][c] == CellKeeper) maze.Keeper = s;
    }
  }
  for (int s = 0; s < maze.Size; ++s)
    if (maze.Goal[s]) maze.GoalDistance.push_back(PushesTo(maze, s));
  maze.Dead.assign(maze.Size, true);
  for (const auto& dist : maze.GoalDistance)
    for (int s = 0; s < maze.Size; ++s)
      if (dist[s] < Far) maze.Dead[s] = false;
  return maze;
}

}  // namespace levelcheck
