// SPDX-License-Identifier: MIT
// playlevel: one built-in level played in a terminal by the game's own move rule, for play tests.
//
//   playlevel LEVEL [--log FILE] [--limit MOVES]
//
// Reads lines from standard input. A line of the letters l r u d (the arrow keys: left, right,
// up, down; capitals count the same, anything else is passed over) tries those moves in turn; an
// empty line is Enter and starts the level again. After the input the board is printed with what
// the play has cost so far. With --log the lines of FILE are played first and the new lines added
// to it, so that a game can go on over many calls. Once the level is solved, or the moves tried
// reach the limit (4000 unless --limit says), further lines are refused.
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "puzzle/board.h"
#include "puzzle/levels.h"
#include "puzzle/move.h"

namespace {

struct Options {
  int Level = 0;  // 1..6
  std::string Log;
  long Limit = 4000;
};

struct Tally {
  long Moves = 0;     // moves tried since the level was last started
  long AllMoves = 0;  // moves tried in all
  long Restarts = 0;  // Enter pressed
  bool Solved = false;
  bool Refused = false;
};

void Usage() {
  std::cerr << "usage: playlevel LEVEL [--log FILE] [--limit MOVES]\n"
               "  LEVEL 1..6; stdin: lines of l r u d moves, an empty line restarts the level\n";
}

bool ReadOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--log" && hasValue)
      options.Log = argv[++i];
    else if (arg == "--limit" && hasValue)
      options.Limit = std::atol(argv[++i]);
    else if (options.Level == 0 && arg.size() == 1 && arg[0] >= '1' && arg[0] <= '6')
      options.Level = arg[0] - '0';
    else
      return false;
  }
  return options.Level != 0;
}

void Try(char move) {
  TargetCol = KeeperCol + (move == 'r') - (move == 'l');
  TargetRow = KeeperRow + (move == 'd') - (move == 'u');
  TryMove();
}

// Plays one line of input; false when the play is over and the line was refused.
bool PlayLine(const std::string& line, const Options& options, Tally& tally) {
  if (tally.Solved || tally.AllMoves >= options.Limit) {
    tally.Refused = true;
    return false;
  }
  if (line.empty()) {
    LoadLevel();
    ++tally.Restarts;
    tally.Moves = 0;
    return true;
  }
  for (char letter : line) {
    const char move = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    if (move != 'l' && move != 'r' && move != 'u' && move != 'd') continue;
    if (tally.AllMoves >= options.Limit) break;
    Try(move);
    ++tally.Moves;
    ++tally.AllMoves;
    if (LevelSolved) {
      tally.Solved = true;
      break;
    }
  }
  return true;
}

// The board as the screen shows it, with column and row numbers; '+' is the keeper on a goal.
void PrintBoard() {
  const Board& board = LevelBoards[CurrentLevel];
  std::cout << "   ";
  for (int c = 0; c < BoardCols; ++c) std::cout << c % 10;
  std::cout << "\n";
  for (int r = 0; r < BoardRows; ++r) {
    std::string row;
    for (int c = 0; c < BoardCols; ++c) {
      const CellCode code = board[r][c];
      row += code == CellKeeper && GoalLayer[r][c] == CellGoal ? '+' : CharFromCell(code);
    }
    if (row.find_first_not_of(' ') == std::string::npos) continue;
    std::cout << (r < 10 ? " " : "") << r << " " << row << "\n";
  }
  std::cout << "   # wall  B box  G goal  * box on a goal  K keeper  + keeper on a goal\n";
}

void PrintTally(const Options& options, const Tally& tally) {
  std::cout << "level " << options.Level << ": " << tally.Moves << " moves tried since the start, "
            << tally.AllMoves << " in all, " << tally.Restarts << " restarts\n";
  if (tally.Solved) std::cout << "SOLVED\n";
  if (!tally.Solved && tally.AllMoves >= options.Limit)
    std::cout << "the limit of " << options.Limit << " moves is reached\n";
  if (tally.Refused) std::cout << "(input after the end of play was not played)\n";
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ReadOptions(argc, argv, options)) {
    Usage();
    return 2;
  }
  CurrentLevel = options.Level - 1;
  ResetGame();
  Tally tally;
  std::string line;
  if (!options.Log.empty()) {
    std::ifstream log(options.Log);
    while (std::getline(log, line)) PlayLine(line, options, tally);
    tally.Refused = false;
  }
  std::ofstream log;
  if (!options.Log.empty()) log.open(options.Log, std::ios::app);
  while (std::getline(std::cin, line)) {
    if (!PlayLine(line, options, tally)) continue;
    if (log.is_open()) log << line << "\n";
  }
  PrintBoard();
  PrintTally(options, tally);
  return EXIT_SUCCESS;
}
