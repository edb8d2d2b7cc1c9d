// SPDX-License-Identifier: MIT
// The built-in level table: every level keeps the content rules, matches its row of the level
// statistics and is solved by its stored solution played through the move rule. And the checker
// that says so: it must notice each broken rule, and its solver must tell solvable from not.
#include <algorithm>
#include <cctype>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/unit/puzzle/level_solutions.h"
#include "tests/unit/puzzle/puzzle_fixture.h"
#include "tests/unit/puzzle/small_room.h"
#include "tools/levelcheck/level_check.h"
#include "tools/levelcheck/level_text.h"
#include "tools/levelcheck/solver.h"

namespace {

using levelcheck::LevelStats;
using levelcheck::Violation;

// The statistics of the built-in levels, as the level table states them: walls, boxes, goals,
// floor inside, interior, keeper column and row, then the columns and rows spanned by the squares
// that are not floor.
constexpr LevelStats ExpectedStats[LevelCount] = {
    {70, 6, 6, 43, 56, 14, 12, 3, 21, 4, 14},    //
    {71, 12, 12, 46, 71, 18, 14, 4, 20, 3, 15},  //
    {93, 6, 6, 69, 82, 6, 12, 4, 19, 2, 15},     //
    {56, 11, 11, 36, 59, 5, 12, 3, 19, 4, 13},   //
    {67, 11, 11, 41, 64, 10, 5, 5, 17, 3, 14},   //
    {40, 16, 16, 32, 65, 11, 9, 6, 16, 4, 14},   //
};

std::string Describe(const std::vector<Violation>& violations) {
  std::string text;
  for (const Violation& v : violations) text += std::to_string(v.Rule) + ": " + v.What + "\n";
  return text;
}

bool IsPush(char move) {
  return move >= 'A' && move <= 'Z';
}

// Aims at the keeper's neighbour as the arrow key for `move` does and tries the move.
void Play(char move) {
  const Arrow* arrow = ArrowFor(move);
  if (arrow == nullptr) {
    ADD_FAILURE() << "unknown move '" << move << "'";
    return;
  }
  Move(*arrow);
}

class BuiltInLevel : public PuzzleTest, public ::testing::WithParamInterface<int> {};

TEST_P(BuiltInLevel, KeepsTheContentRules) {
  EXPECT_EQ(Describe(levelcheck::CheckLevel(LevelTemplates[GetParam()])), "");
}

TEST_P(BuiltInLevel, MatchesItsStatisticsRow) {
  const LevelStats expected = ExpectedStats[GetParam()];
  EXPECT_EQ(levelcheck::FormatStats(levelcheck::MeasureLevel(LevelTemplates[GetParam()])),
            levelcheck::FormatStats(expected));
}

TEST_P(BuiltInLevel, StoredSolutionSolvesItWithItsLastPush) {
  const std::string_view moves = LevelSolutions[GetParam()];
  ASSERT_FALSE(moves.empty());
  ASSERT_TRUE(IsPush(moves.back())) << "a solution ends with the push that completes it";
  CurrentLevel = GetParam();
  ResetGame();
  for (std::size_t i = 0; i < moves.size(); ++i) {
    SCOPED_TRACE("move " + std::to_string(i) + " '" + moves[i] + "'");
    ASSERT_EQ(LevelSolved, 0) << "solved before the last push";
    const Square before = KeeperSquare();
    ClearSoundLog();
    Play(moves[i]);
    // Every move of the solution goes through: the keeper enters the square it aimed at, and the
    // moves written as pushes are the ones that push.
    ASSERT_NE(KeeperSquare(), before);
    ASSERT_EQ(KeeperSquare(), (Square{TargetCol, TargetRow}));
    const bool pushed = SoundLog() == std::vector<PlayedSound>{StepCue, PushCue};
    ASSERT_EQ(pushed, IsPush(moves[i]));
  }
  EXPECT_EQ(LevelSolved, 1);
  for (const auto& row : LevelBoards[GetParam()])
    for (CellCode code : row) EXPECT_NE(code, CellBox);
}

INSTANTIATE_TEST_SUITE_P(Levels, BuiltInLevel, ::testing::Range(0, LevelCount),
                         [](const auto& info) { return "Level" + std::to_string(info.param + 1); });

// GoodRoom broken in one way by each case below.
struct BrokenRoom {
  const char* Name;
  std::vector<std::pair<Square, CellCode>> Changes;
  int Rule;  // the rule that must be reported
};

class CheckLevelFinds : public ::testing::TestWithParam<BrokenRoom> {};

TEST_P(CheckLevelFinds, TheBrokenRule) {
  Board board = BoardFromText(GoodRoom);
  ASSERT_EQ(Describe(levelcheck::CheckLevel(board)), "");
  for (const auto& [square, code] : GetParam().Changes) board[square.Row][square.Col] = code;
  const std::vector<Violation> found = levelcheck::CheckLevel(board);
  bool reported = false;
  for (const Violation& v : found) reported = reported || v.Rule == GetParam().Rule;
  EXPECT_TRUE(reported) << Describe(found);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, CheckLevelFinds,
    ::testing::Values(
        BrokenRoom{"BoxOnGoalAtStart", {{{6, 3}, CellBoxOnGoal}, {{5, 4}, CellFloor}}, 1},
        BrokenRoom{"UnknownCode", {{{4, 5}, 7}}, 1},
        BrokenRoom{"SecondKeeper", {{{4, 5}, CellKeeper}}, 2},
        BrokenRoom{"NoKeeper", {{{8, 4}, CellFloor}}, 2},
        BrokenRoom{"MoreBoxesThanGoals", {{{4, 3}, CellBox}}, 3},
        BrokenRoom{"GapToTheEdge", {{{3, 4}, CellFloor}}, 4},
        BrokenRoom{"GoalOutside", {{{12, 10}, CellGoal}, {{7, 4}, CellBox}}, 4},
        BrokenRoom{"InteriorOnOutermostRow",
                   {{{6, 2}, CellFloor},
                    {{6, 1}, CellFloor},
                    {{6, 0}, CellFloor},
                    {{5, 0}, CellWall},
                    {{7, 0}, CellWall},
                    {{5, 1}, CellWall},
                    {{7, 1}, CellWall}},
                   4},
        // (4, 3) walled in on all four sides: floor that is neither interior nor outside.
        BrokenRoom{"EnclosedPocket", {{{5, 3}, CellWall}, {{4, 4}, CellWall}}, 5},
        BrokenRoom{"BoxInAPocket",
                   {{{5, 3}, CellWall}, {{4, 4}, CellWall}, {{4, 3}, CellBox}, {{5, 4}, CellFloor}},
                   5}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(LevelCheckStats, CountsAndSpanOfTheGoodRoom) {
  const LevelStats stats = levelcheck::MeasureLevel(BoardFromText(GoodRoom));
  // A 7 x 5 ring of walls round a 5 x 3 interior with one pillar: 20 + 1 walls, 14 squares inside.
  EXPECT_EQ(levelcheck::FormatStats(stats),
            levelcheck::FormatStats({21, 1, 1, 11, 14, 8, 4, 3, 9, 2, 6}));
}

TEST(LevelText, ReportsRowsOfTheWrongLength) {
  std::string text;
  for (std::string_view row : GoodRoom) text += std::string(row) + "\n";
  std::istringstream good(text);
  EXPECT_TRUE(levelcheck::ParseLevel(good).Errors.empty());
  std::istringstream shortRow(text.substr(0, 25 * 3) + "   #\n" + text.substr(25 * 4));
  const levelcheck::ParsedLevel parsed = levelcheck::ParseLevel(shortRow);
  ASSERT_EQ(parsed.Errors.size(), 1u);
  EXPECT_EQ(parsed.Errors[0], "row 3 has 4 characters instead of 24");
  std::istringstream fewRows(text.substr(0, 25 * 10));
  EXPECT_EQ(levelcheck::ParseLevel(fewRows).Errors,
            std::vector<std::string>{"only 10 rows instead of 19"});
}

TEST(LevelText, TurnsBoxOnGoalAndStrangeCharactersIntoCodesTheCheckRejects) {
  std::string text;
  for (std::string_view row : GoodRoom) text += std::string(row) + "\n";
  text[25 * 3 + 6] = '*';  // the goal, with a box on it
  text[25 * 5 + 5] = 'x';
  std::istringstream in(text);
  const levelcheck::ParsedLevel parsed = levelcheck::ParseLevel(in);
  EXPECT_EQ(parsed.Squares[3][6], CellBoxOnGoal);
  EXPECT_EQ(parsed.Squares[5][5], -1);
  int ruleOne = 0;
  for (const Violation& v : levelcheck::CheckLevel(parsed.Squares)) ruleOne += v.Rule == 1;
  EXPECT_EQ(ruleOne, 2);
}

TEST(LevelSolver, SolvesTheGoodRoomWithTheFewestPushes) {
  const Board board = BoardFromText(GoodRoom);
  const levelcheck::SolveResult result = levelcheck::Solve(board);
  ASSERT_EQ(result.Outcome, levelcheck::SolveOutcome::Solved);
  // The box at (5, 4) goes up one square and right one: two pushes, with the keeper walking
  // round the pillar in between.
  EXPECT_EQ(result.Pushes, 2);
  EXPECT_TRUE(levelcheck::SolvesLevel(board, result.Moves)) << result.Moves;
}

// The fewest pushes by plain breadth-first search over boxes and keeper square, with no estimate
// and no pruning: slow, but too simple to be wrong, so the solver's guided search is held to it.
int FewestPushesByBreadthFirst(const Board& board) {
  struct State {
    std::vector<int> Boxes;  // squares as row * BoardCols + col, sorted
    int Keeper;
    auto operator<=>(const State&) const = default;
  };
  State start{{}, 0};
  std::vector<bool> goal(BoardRows * BoardCols), wall(BoardRows * BoardCols);
  for (int r = 0; r < BoardRows; ++r)
    for (int c = 0; c < BoardCols; ++c) {
      const int s = r * BoardCols + c;
      wall[s] = board[r][c] == CellWall;
      goal[s] = board[r][c] == CellGoal;
      if (board[r][c] == CellBox) start.Boxes.push_back(s);
      if (board[r][c] == CellKeeper) start.Keeper = s;
    }
  constexpr int Steps[] = {-1, 1, -BoardCols, BoardCols};
  auto solved = [&](const State& st) {
    for (int b : st.Boxes)
      if (!goal[b]) return false;
    return true;
  };
  std::set<State> seen = {start};
  std::vector<State> layer = {start};
  for (int pushes = 0; !layer.empty(); ++pushes) {
    std::vector<State> next;
    for (const State& st : layer) {
      if (solved(st)) return pushes;
      auto isBox = [&](int s) { return std::binary_search(st.Boxes.begin(), st.Boxes.end(), s); };
      std::vector<bool> reached(BoardRows * BoardCols);
      std::vector<int> queue = {st.Keeper};
      reached[st.Keeper] = true;
      for (std::size_t i = 0; i < queue.size(); ++i)
        for (int d : Steps) {
          const int t = queue[i] + d;
          if (wall[t] || reached[t]) continue;
          if (isBox(t)) {
            if (wall[t + d] || isBox(t + d)) continue;
            State pushed = st;
            *std::find(pushed.Boxes.begin(), pushed.Boxes.end(), t) = t + d;
            std::sort(pushed.Boxes.begin(), pushed.Boxes.end());
            pushed.Keeper = t;
            // The keeper's square is kept as it stands; equal areas reached from different
            // squares only cost this search time.
            if (seen.insert(pushed).second) next.push_back(pushed);
            continue;
          }
          reached[t] = true;
          queue.push_back(t);
        }
    }
    layer = std::move(next);
  }
  return -1;
}

// Rooms where the cheapest box-to-goal assignment changes as boxes move, where boxes must be
// parked and brought back, and where a box can be frozen against another.
constexpr LevelText CrossRoom = {
    "                        ", "                        ", "   ########             ",
    "   #G  B  #             ", "   # ## # #             ", "   #  BKG #             ",
    "   # #B  ##             ", "   #  G   #             ", "   ########             ",
    "                        ", "                        ", "                        ",
    "                        ", "                        ", "                        ",
    "                        ", "                        ", "                        ",
    "                        ",
};
constexpr LevelText ParkingRoom = {
    "                        ", "                        ", "  #######               ",
    "  #GG   #               ", "  ### B #               ", "    # B ##              ",
    "    #  K #              ", "    ##   #              ", "     #####              ",
    "                        ", "                        ", "                        ",
    "                        ", "                        ", "                        ",
    "                        ", "                        ", "                        ",
    "                        ",
};
constexpr LevelText PairRoom = {
    "                        ", "                        ", "   #######              ",
    "   #  G  #              ", "   # BB  #              ", "   #  B G#              ",
    "   #G  K #              ", "   #######              ", "                        ",
    "                        ", "                        ", "                        ",
    "                        ", "                        ", "                        ",
    "                        ", "                        ", "                        ",
    "                        ",
};

TEST(LevelSolver, FindsAsFewPushesAsBreadthFirstSearch) {
  for (const LevelText* text : {&GoodRoom, &CrossRoom, &ParkingRoom, &PairRoom}) {
    const Board board = BoardFromText(*text);
    ASSERT_EQ(Describe(levelcheck::CheckLevel(board)), "");
    const int fewest = FewestPushesByBreadthFirst(board);
    ASSERT_GT(fewest, 0);
    const levelcheck::SolveResult result = levelcheck::Solve(board);
    ASSERT_EQ(result.Outcome, levelcheck::SolveOutcome::Solved) << (*text)[3];
    EXPECT_EQ(result.Pushes, fewest) << (*text)[3];
    EXPECT_TRUE(levelcheck::SolvesLevel(board, result.Moves)) << result.Moves;
  }
}

// The greedy matching may overestimate, so it is held only to a solution that replays, with no
// fewer pushes than the fewest.
TEST(LevelSolver, GuidedByTheGreedyMatchingSolvesTheRoomsToo) {
  levelcheck::SolveLimits greedy;
  greedy.Guide = levelcheck::Estimate::GreedyMatch;
  for (const LevelText* text : {&GoodRoom, &CrossRoom, &ParkingRoom, &PairRoom}) {
    const Board board = BoardFromText(*text);
    const levelcheck::SolveResult result = levelcheck::Solve(board, greedy);
    ASSERT_EQ(result.Outcome, levelcheck::SolveOutcome::Solved) << (*text)[3];
    EXPECT_GE(result.Pushes, FewestPushesByBreadthFirst(board)) << (*text)[3];
    EXPECT_TRUE(levelcheck::SolvesLevel(board, result.Moves)) << result.Moves;
  }
}

TEST(LevelSolver, ProvesABoxInACornerHopeless) {
  Board board = BoardFromText(GoodRoom);
  board[4][5] = CellFloor;
  board[5][4] = CellBox;  // against the left and bottom walls
  for (levelcheck::Estimate guide :
       {levelcheck::Estimate::Assignment, levelcheck::Estimate::GreedyMatch}) {
    const levelcheck::SolveResult result = levelcheck::Solve(board, {.Guide = guide});
    EXPECT_EQ(result.Outcome, levelcheck::SolveOutcome::Unsolvable);
    EXPECT_TRUE(result.Moves.empty());
  }
}

TEST(LevelSolver, GivesUpAtTheStateLimit) {
  levelcheck::SolveLimits limits;
  limits.MaxStates = 1;
  EXPECT_EQ(levelcheck::Solve(BoardFromText(GoodRoom), limits).Outcome,
            levelcheck::SolveOutcome::GaveUp);
}

TEST(LevelSolver, ReplayRejectsMovesThatDoNotDoWhatTheySay) {
  const Board board = BoardFromText(GoodRoom);
  const std::string moves = levelcheck::Solve(board).Moves;
  ASSERT_FALSE(moves.empty());
  std::string stepForPush = moves;
  for (char& m : stepForPush) m = static_cast<char>(std::tolower(m));
  EXPECT_FALSE(levelcheck::SolvesLevel(board, stepForPush));
  EXPECT_FALSE(levelcheck::SolvesLevel(board, moves.substr(0, moves.size() - 1)));
  EXPECT_FALSE(levelcheck::SolvesLevel(board, "L"));  // a push with no box to push
}

}  // namespace
