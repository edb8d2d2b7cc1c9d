// SPDX-License-Identifier: MIT
#include "puzzle/move.h"

#include "platform/sound.h"
#include "puzzle/board.h"
#include "puzzle/sound_cues.h"

std::int32_t TargetCol;
std::int32_t TargetRow;
std::int32_t BeyondCol;
std::int32_t BeyondRow;

namespace {

// A square off the grid reads as wall, so no content can lead the rule outside the board.
CellCode SquareAt(const Board& board, int col, int row) {
  if (col < 0 || col >= BoardCols || row < 0 || row >= BoardRows) return CellWall;
  return board[row][col];
}

bool HoldsBox(CellCode code) {
  return code == CellBox || code == CellBoxOnGoal;
}

bool AnyBoxOffGoal(const Board& board) {
  for (const auto& row : board)
    for (CellCode code : row)
      if (code == CellBox) return true;
  return false;
}

// The keeper leaves its square, which shows its goal again if it has one, and enters the target.
void KeeperToTarget(Board& board) {
  board[KeeperRow][KeeperCol] = GoalLayer[KeeperRow][KeeperCol];
  KeeperCol = TargetCol;
  KeeperRow = TargetRow;
  board[KeeperRow][KeeperCol] = CellKeeper;
}

}  // namespace

void TryMove() {
  PlaySound(StepSound, SND_ASYNC);
  Board& board = LevelBoards[CurrentLevel];
  const CellCode target = SquareAt(board, TargetCol, TargetRow);
  if (target == CellFloor || target == CellGoal) {
    KeeperToTarget(board);
    return;
  }
  if (!HoldsBox(target)) return;

  BeyondCol = 2 * TargetCol - KeeperCol;
  BeyondRow = 2 * TargetRow - KeeperRow;
  const CellCode beyond = SquareAt(board, BeyondCol, BeyondRow);
  if (beyond == CellWall || HoldsBox(beyond)) return;

  PlaySound(PushSound, SND_ASYNC);
  KeeperToTarget(board);
  if (beyond == CellGoal) {
    board[BeyondRow][BeyondCol] = CellBoxOnGoal;
    if (!AnyBoxOffGoal(board)) LevelSolved = 1;
  } else {
    board[BeyondRow][BeyondCol] = CellBox;
  }
}
