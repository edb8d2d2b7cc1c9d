// SPDX-License-Identifier: MIT
// 200,000 random key presses through the window's key handler, with frame ticks in between, in
// the whole program on SDL's dummy drivers. After every key and every tick the board of the
// level being played keeps its invariants and CurrentLevel stays a level index.
//
// The ticks are called directly rather than waited for: the test runs as fast as the handlers
// do. Escape is left out, since it would end the run. No sound device is opened: the level cue
// is synchronous, and on SDL's dummy device every solved level would hold the run for the
// length of the cue (1.5 s for Muzik/newur.wav, 0.15 s for the stand-in chime when the file is
// missing), which random presses on small levels reach hundreds of times.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include "app/upelmar.h"
#include "platform/application.h"
#include "platform/keys.h"
#include "puzzle/board.h"
#include "puzzle/levels.h"
#include "tests/unit/support/game_run.h"

namespace {

constexpr int TotalKeys = 200000;

// Every broken invariant of the current board, described; empty when all hold.
std::string BrokenInvariants() {
  std::ostringstream broken;
  if (CurrentLevel < 0 || CurrentLevel >= LevelCount) {
    broken << "CurrentLevel is " << CurrentLevel;
    return broken.str();
  }
  const Board& board = LevelBoards[CurrentLevel];
  const Board& level = LevelTemplates[CurrentLevel];
  int keepers = 0;
  int boxes = 0;
  int templateBoxes = 0;
  for (int r = 0; r < BoardRows; ++r) {
    for (int c = 0; c < BoardCols; ++c) {
      const CellCode cell = board[r][c];
      const bool goal = GoalLayer[r][c] == CellGoal;
      keepers += cell == CellKeeper;
      boxes += cell == CellBox || cell == CellBoxOnGoal;
      templateBoxes += level[r][c] == CellBox;
      if ((level[r][c] == CellGoal) != goal) broken << "goal layer at " << c << "," << r << "; ";
      if ((cell == CellWall) != (level[r][c] == CellWall))
        broken << "wall at " << c << "," << r << "; ";
      const bool allowed =
          cell == CellWall || cell == CellKeeper ||
          (goal ? cell == CellGoal || cell == CellBoxOnGoal : cell == CellFloor || cell == CellBox);
      if (!allowed) broken << "code " << cell << " at " << c << "," << r << "; ";
    }
  }
  if (keepers != 1) broken << keepers << " keepers; ";
  if (board[KeeperRow][KeeperCol] != CellKeeper)
    broken << "no keeper at " << KeeperCol << "," << KeeperRow << "; ";
  if (boxes != templateBoxes) broken << boxes << " boxes of " << templateBoxes << "; ";
  return broken.str();
}

// What the presses did, so that the run shows it reached the states it is meant to test.
struct Tally {
  long Keys = 0;
  long Ticks = 0;
  long Pushes = 0;  // keys after which some box stood elsewhere
  long Advances = 0;
};

// Mostly arrows, so that the keeper gets about and pushes boxes around before Enter starts the
// level again; Delete now and then, which also brings the run back to the first level.
WORD RandomKey(std::mt19937& random) {
  const int roll = static_cast<int>(random() % 1000);
  if (roll < 975) {
    return Arrows[roll % 4].Key;
  }
  return roll < 999 ? VK_RETURN : VK_DELETE;
}

bool BoxesMoved(const Board& before, const Board& after) {
  for (int r = 0; r < BoardRows; ++r)
    for (int c = 0; c < BoardCols; ++c) {
      const bool was = before[r][c] == CellBox || before[r][c] == CellBoxOnGoal;
      const bool is = after[r][c] == CellBox || after[r][c] == CellBoxOnGoal;
      if (was != is) return true;
    }
  return false;
}

class Soak : public testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "none", 1);  // a driver SDL does not have: no sound device
  }

  // One run of the program from `level`: start-up, `keys` presses with ticks in between, end.
  void Run(int level, int keys, std::mt19937& random, Tally& tally) {
    std::ofstream("ur.dat", std::ios::binary).write(reinterpret_cast<const char*>(&level), 4);
    OpenGame();
    ASSERT_EQ(CurrentLevel, level);
    int keysToTick = 1;
    for (int i = 0; i < keys; ++i) {
      const Board before = LevelBoards[CurrentLevel];
      const int levelBefore = CurrentLevel;
      WORD key = RandomKey(random);
      Form1->FormKeyDown(Form1, key, 0);
      ++tally.Keys;
      tally.Pushes += CurrentLevel == levelBefore && BoxesMoved(before, LevelBoards[CurrentLevel]);
      ASSERT_EQ(BrokenInvariants(), "") << "after key " << key << ", press " << tally.Keys;
      if (--keysToTick > 0) continue;
      const int levelAtTick = CurrentLevel;
      Form1->GameTimerTimer(Form1->GameTimer);
      ++tally.Ticks;
      tally.Advances += CurrentLevel != levelAtTick;
      ASSERT_EQ(BrokenInvariants(), "") << "after tick " << tally.Ticks;
      keysToTick = 1 + static_cast<int>(random() % 32);
    }
    CloseGame();
  }

  ScratchFolder folder_{"pelmar-soak"};
};

// The first square of the current board that holds `code`.
CellCode& First(CellCode code) {
  for (auto& row : LevelBoards[CurrentLevel])
    for (CellCode& cell : row)
      if (cell == code) return cell;
  throw std::logic_error("no such square");
}

struct Breakage {
  const char* Name;
  void (*Break)();
};

void PrintTo(const Breakage& b, std::ostream* os) {
  *os << b.Name;
}

class BrokenBoard : public testing::TestWithParam<Breakage> {};

// The check the soak relies on sees each way a board can go wrong.
TEST_P(BrokenBoard, IsReported) {
  CurrentLevel = 0;
  ResetGame();
  ASSERT_EQ(BrokenInvariants(), "");
  GetParam().Break();
  EXPECT_NE(BrokenInvariants(), "");
  CurrentLevel = 0;
  ResetGame();
}

INSTANTIATE_TEST_SUITE_P(
    Invariants, BrokenBoard,
    testing::Values(Breakage{"KeeperGone",
                             [] { LevelBoards[0][KeeperRow][KeeperCol] = CellFloor; }},
                    Breakage{"SecondKeeper", [] { First(CellFloor) = CellKeeper; }},
                    Breakage{"KeeperElsewhere", [] { ++KeeperCol; }},
                    Breakage{"GoalCovered", [] { First(CellGoal) = CellFloor; }},
                    Breakage{"BoxLost", [] { First(CellBox) = CellFloor; }},
                    Breakage{"BoxOnAGoalOffItsGoal", [] { First(CellBox) = CellBoxOnGoal; }},
                    Breakage{"WallGone", [] { First(CellWall) = CellFloor; }},
                    Breakage{"LevelOutOfRange", [] { CurrentLevel = LevelCount; }}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(Soak, TwoHundredThousandRandomKeysKeepTheBoardWhole) {
  const auto start = std::chrono::steady_clock::now();
  const unsigned seed = 20261218;
  std::mt19937 random(seed);
  Tally tally;
  // A run from each level, so that every level's board is played.
  for (int level = 0; level < LevelCount; ++level) {
    const int keys = TotalKeys / LevelCount + (level < TotalKeys % LevelCount ? 1 : 0);
    Run(level, keys, random, tally);
    if (HasFatalFailure()) {
      CloseGame();
      FAIL() << "seed " << seed << ", run from level " << level + 1;
    }
  }
  EXPECT_EQ(tally.Keys, TotalKeys);
  // The presses did move boxes about, or the test would prove little.
  EXPECT_GT(tally.Pushes, TotalKeys / 50);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("soak: %ld keys, %ld ticks, %ld pushes, %ld level advances in %.1f s\n", tally.Keys,
              tally.Ticks, tally.Pushes, tally.Advances, seconds);
}

}  // namespace
