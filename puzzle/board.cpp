// SPDX-License-Identifier: MIT
#include "puzzle/board.h"

#include "platform/sound.h"
#include "puzzle/levels.h"
#include "puzzle/sound_cues.h"

// Puts levels into play by copying constant templates onto working boards. Loading sets board,
// goals, keeper position and solved flag together, all chosen by CurrentLevel, which must already
// be in range.
std::array<Board, LevelCount> LevelBoards;
Board GoalLayer;
std::int32_t CurrentLevel;
std::int32_t KeeperCol;
std::int32_t KeeperRow;
std::uint8_t LevelSolved;

void LoadLevel() {
  const Board& level = LevelTemplates[CurrentLevel];
  Board& board = LevelBoards[CurrentLevel];
  for (int r = 0; r < BoardRows; ++r) {
    for (int c = 0; c < BoardCols; ++c) {
      board[r][c] = level[r][c];
      // The keeper's code hides a goal beneath it on the board, so goals are also kept here.
      GoalLayer[r][c] = level[r][c] == CellGoal ? CellGoal : CellFloor;
      if (level[r][c] == CellKeeper) {
        KeeperCol = c;
        KeeperRow = r;
      }
    }
  }
  // Without this, the next AdvanceLevel would skip the level just loaded.
  LevelSolved = 0;
}

void ResetGame() {
  // Level 1's board is left alone here: LoadLevel refreshes whichever level is played.
  for (int l = 1; l < LevelCount; ++l) LevelBoards[l] = LevelTemplates[l];
  LoadLevel();
}

void AdvanceLevel() {
  if (LevelSolved != 1) return;
  ++CurrentLevel;
  if (CurrentLevel < LevelCount) {
    // Waits for the sound to end before the new board is loaded.
    PlaySound(LevelSound, SND_SYNC);
    LoadLevel();
  } else {
    // CurrentLevel is 6 here, past the last board, and ResetGame's LoadLevel indexes with it.
    CurrentLevel = 0;
    ResetGame();
  }
}
