// SPDX-License-Identifier: MIT
// The stored solutions played as a player plays them: key codes into the window's key handler,
// a frame tick after every key, in the whole program on the headless back end. After every key the
// board must be what the move rule, replayed here on a copy of the board, makes of it; after the
// last push of each level the tick must bring the next level, and after the sixth the first.
// And each key code the handler knows, tied to what it does.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "app/upelmar.h"
#include "platform/application.h"
#include "platform/keys.h"
#include "puzzle/board.h"
#include "puzzle/levels.h"
#include "tests/unit/puzzle/level_solutions.h"
#include "tests/unit/support/game_start.h"
#include "tests/unit/support/scratch_folder.h"
#include "tests/unit/support/squares.h"

namespace {

bool HoldsBox(CellCode code) {
  return code == CellBox || code == CellBoxOnGoal;
}

// The move rule written out once more, on a board of the test's own: the keeper steps onto a
// free square, or pushes a box that has a free square behind it; anything else stops it.
class RuleReplay {
 public:
  explicit RuleReplay(const Board& start) : cells_(start) {
    for (int r = 0; r < BoardRows; ++r)
      for (int c = 0; c < BoardCols; ++c) {
        goals_[r][c] = start[r][c] == CellGoal ? CellGoal : CellFloor;
        if (start[r][c] == CellKeeper) keeper_ = {c, r};
      }
  }

  // Returns whether a box was pushed; std::nullopt when the keeper could not move.
  std::optional<bool> Step(const Arrow& arrow) {
    const Square target = arrow.Beside(keeper_);
    const Square beyond = arrow.Beside(target);
    if (Walkable(At(target))) {
      Enter(target);
      return false;
    }
    if (!HoldsBox(At(target)) || !Walkable(At(beyond))) return std::nullopt;
    Cell(beyond) = At(beyond) == CellGoal ? CellBoxOnGoal : CellBox;
    Enter(target);
    return true;
  }

  bool Solved() const {
    for (const auto& row : cells_)
      for (CellCode code : row)
        if (code == CellBox) return false;
    return true;
  }

  const Board& Cells() const { return cells_; }
  Square Keeper() const { return keeper_; }

 private:
  CellCode At(Square s) const {
    if (s.Col < 0 || s.Col >= BoardCols || s.Row < 0 || s.Row >= BoardRows) return CellWall;
    return cells_[s.Row][s.Col];
  }
  CellCode& Cell(Square s) { return cells_[s.Row][s.Col]; }
  void Enter(Square s) {
    Cell(keeper_) = goals_[keeper_.Row][keeper_.Col];
    keeper_ = s;
    Cell(keeper_) = CellKeeper;
  }

  Board cells_;
  Board goals_{};
  Square keeper_{-1, -1};
};

bool IsPush(char move) {
  return move >= 'A' && move <= 'Z';
}

WORD Press(WORD key) {
  Form1->FormKeyDown(Form1, key, 0);
  return key;
}

void Tick() {
  Form1->GameTimerTimer(Form1->GameTimer);
}

class RunningGame : public testing::Test {
 protected:
  void SetUp() override { OpenGame(); }
  void TearDown() override { CloseGame(); }

  ScratchFolder folder_{"pelmar-replay"};
};

TEST_F(RunningGame, TheStoredSolutionsPlayedThroughTheKeysSolveEveryLevelInTurn) {
  ASSERT_EQ(CurrentLevel, 0);
  for (int level = 0; level < LevelCount; ++level) {
    SCOPED_TRACE("level " + std::to_string(level + 1));
    ASSERT_EQ(CurrentLevel, level);
    ASSERT_EQ(ShowBoard(LevelBoards[level]), ShowBoard(LevelTemplates[level]));
    RuleReplay rule(LevelBoards[level]);
    const std::string_view moves = LevelSolutions[level];
    ASSERT_FALSE(moves.empty());
    for (std::size_t i = 0; i < moves.size(); ++i) {
      SCOPED_TRACE("move " + std::to_string(i) + " '" + moves[i] + "'");
      const Arrow* arrow = ArrowFor(moves[i]);
      ASSERT_NE(arrow, nullptr) << "not a move";
      ASSERT_EQ(LevelSolved, 0) << "solved before the last move";
      // Every move of a stored solution goes through, a push where it says so.
      ASSERT_EQ(rule.Step(*arrow), std::optional<bool>(IsPush(moves[i])));
      Press(arrow->Key);
      ASSERT_EQ(ShowBoard(LevelBoards[level]), ShowBoard(rule.Cells()));
      ASSERT_EQ(KeeperSquare(), rule.Keeper());
      ASSERT_EQ(LevelSolved, rule.Solved() ? 1 : 0);
      Tick();
      if (i + 1 < moves.size()) {
        // A tick on an unsolved level draws it and changes nothing.
        ASSERT_EQ(CurrentLevel, level);
        ASSERT_EQ(ShowBoard(LevelBoards[level]), ShowBoard(rule.Cells()));
      }
    }
    ASSERT_TRUE(rule.Solved()) << "the stored solution leaves boxes off their goals";
    // The tick after the last push has moved on: the next level stands on the board as its
    // template has it, the keeper on its start square.
    const int next = (level + 1) % LevelCount;
    ASSERT_EQ(CurrentLevel, next);
    EXPECT_EQ(LevelSolved, 0);
    EXPECT_EQ(ShowBoard(LevelBoards[next]), ShowBoard(LevelTemplates[next]));
    EXPECT_EQ(KeeperSquare(), RuleReplay(LevelTemplates[next]).Keeper());
  }
  EXPECT_EQ(CurrentLevel, 0) << "after the sixth level the first";
}

// The keeper in the middle of a walled room with floor on all four sides, one box two squares
// to the right so that Enter has something to put back.
void OpenRoom() {
  Board& board = LevelBoards[CurrentLevel];
  for (auto& row : board) row.fill(CellFloor);
  GoalLayer = board;
  for (int c = 5; c <= 13; ++c) board[5][c] = board[11][c] = CellWall;
  for (int r = 5; r <= 11; ++r) board[r][5] = board[r][13] = CellWall;
  board[8][9] = CellKeeper;
  board[8][11] = CellBox;
  GoalLayer[8][12] = board[8][12] = CellGoal;
  KeeperCol = 9;
  KeeperRow = 8;
  LevelSolved = 0;
}

struct GameState {
  int Level;
  Board Cells;
  Square Keeper;
  bool Closed;
};

GameState Now() {
  return {CurrentLevel, LevelBoards[CurrentLevel], KeeperSquare(), Application->Terminated()};
}

// What a key must do, told by the state before it and the state after.
struct KeyCase {
  const char* Name;
  WORD Key;
  std::function<GameState(const GameState& before)> Expected;
};

void PrintTo(const KeyCase& c, std::ostream* out) {
  *out << c.Name;
}

GameState Moved(const GameState& before, int dx, int dy) {
  GameState after = before;
  const Square to{before.Keeper.Col + dx, before.Keeper.Row + dy};
  after.Cells[before.Keeper.Row][before.Keeper.Col] = CellFloor;
  after.Cells[to.Row][to.Col] = CellKeeper;
  after.Keeper = to;
  return after;
}

GameState Fresh(int level) {
  return {level, LevelTemplates[level], RuleReplay(LevelTemplates[level]).Keeper(), false};
}

class KeyCode : public RunningGame, public testing::WithParamInterface<KeyCase> {};

TEST_P(KeyCode, DoesWhatItIsFor) {
  // On level 3, so that Delete has somewhere to go back from.
  CurrentLevel = 2;
  LoadLevel();
  OpenRoom();
  const GameState before = Now();
  Press(GetParam().Key);
  const GameState expected = GetParam().Expected(before);
  const GameState after = Now();
  EXPECT_EQ(after.Level, expected.Level);
  EXPECT_EQ(ShowBoard(after.Cells), ShowBoard(expected.Cells));
  EXPECT_EQ(after.Keeper, expected.Keeper);
  EXPECT_EQ(after.Closed, expected.Closed);
}

std::vector<KeyCase> KeyCases() {
  std::vector<KeyCase> cases;
  for (const Arrow& arrow : Arrows)
    cases.push_back({arrow.Name, arrow.Key, [dx = arrow.Dx, dy = arrow.Dy](const GameState& b) {
                       return Moved(b, dx, dy);
                     }});
  cases.push_back(
      {"EnterStartsTheLevelAgain", VK_RETURN, [](const GameState&) { return Fresh(2); }});
  cases.push_back(
      {"DeleteStartsOverFromLevelOne", VK_DELETE, [](const GameState&) { return Fresh(0); }});
  cases.push_back({"EscapeClosesTheWindow", VK_ESCAPE, [](const GameState& b) {
                     GameState after = b;
                     after.Closed = true;
                     return after;
                   }});
  // Keys the handler does not know, among them the neighbours of the codes it does.
  for (const auto& [name, key] : std::initializer_list<std::pair<const char*, WORD>>{
           {"Space", 32}, {"LetterA", 'A'}, {"F1", 112}, {"Home", 36}, {"Insert", 45}, {"Zero", 0}})
    cases.push_back({name, key, [](const GameState& b) { return b; }});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyCode, testing::ValuesIn(KeyCases()),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
