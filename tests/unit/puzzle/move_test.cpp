// SPDX-License-Identifier: MIT
// The move and push rule, outcome by outcome, on small boards drawn as text.
#include <cstdint>
#include <optional>
#include <string>

#include "tests/unit/puzzle/puzzle_fixture.h"

namespace {

// The fixtures are played on a level other than the first, so a rule that reaches for the wrong
// board shows up, and the other boards are dirty so a stray write into them shows up too.
constexpr int FixtureLevel = 3;
constexpr std::int32_t Untouched = -99;

struct MoveCase {
  std::string Name;
  Dir Towards;
  Picture Pictures;                // each row: the row before the move, '|', the row after it
  bool Pushes = false;             // step cue then push cue, else the step cue alone
  std::optional<Square> Beyond{};  // picture coordinates; none: the rule must not set it
  std::uint8_t SolvedBefore = 0;
  std::uint8_t SolvedAfter = 0;
  Square Origin{};  // where the pictures lie on the board
};

void PrintTo(const MoveCase& c, std::ostream* out) {
  *out << c.Name;
}

// One side of the before|after rows.
Picture Side(const Picture& rows, bool after) {
  Picture side;
  for (std::string_view row : rows) {
    const auto bar = row.find('|');
    if (bar == std::string_view::npos) ADD_FAILURE() << "no '|' in \"" << row << "\"";
    side.push_back(after ? row.substr(bar + 1) : row.substr(0, bar));
  }
  return side;
}

// clang-format off
const MoveCase MoveCases[] = {
    // The target is floor or a goal: the keeper steps, the square left shows its goal again.
    {.Name = "StepOntoFloor", .Towards = Dir::Right,
     .Pictures = {"#####|#####",
                  "#K  #|# K #",
                  "#####|#####"}},
    {.Name = "StepOntoGoal", .Towards = Dir::Down,
     .Pictures = {"###|###",
                  "#K#|# #",
                  "#G#|#+#",
                  "###|###"}},
    {.Name = "StepOffGoalOntoFloor", .Towards = Dir::Up,
     .Pictures = {"###|###",
                  "# #|#K#",
                  "#+#|#G#",
                  "###|###"}},
    {.Name = "StepFromGoalToGoal", .Towards = Dir::Left,
     .Pictures = {"####|####",
                  "#G+#|#+G#",
                  "####|####"}},
    {.Name = "StepWhileSolvedKeepsSolved", .Towards = Dir::Down,
     .Pictures = {"####|####",
                  "#K*#|# *#",
                  "# G#|#KG#",
                  "####|####"},
     .SolvedBefore = 1, .SolvedAfter = 1},

    // A wall, or a box that cannot move on: only the step cue.
    {.Name = "IntoWall", .Towards = Dir::Up,
     .Pictures = {"###|###",
                  "#K#|#K#",
                  "###|###"}},
    {.Name = "BoxAgainstWall", .Towards = Dir::Left,
     .Pictures = {"####|####",
                  "#BK#|#BK#",
                  "####|####"},
     .Beyond = Square{0, 1}},
    {.Name = "BoxAgainstBox", .Towards = Dir::Down,
     .Pictures = {"###|###",
                  "#K#|#K#",
                  "#B#|#B#",
                  "#B#|#B#",
                  "#G#|#G#",
                  "#G#|#G#",
                  "###|###"},
     .Beyond = Square{1, 3}},
    {.Name = "BoxAgainstBoxOnGoal", .Towards = Dir::Right,
     .Pictures = {"######|######",
                  "#KB* #|#KB* #",
                  "#G   #|#G   #",
                  "######|######"},
     .Beyond = Square{3, 1}},
    {.Name = "BoxOnGoalAgainstWall", .Towards = Dir::Up,
     .Pictures = {"###|###",
                  "#*#|#*#",
                  "#K#|#K#",
                  "###|###"},
     .Beyond = Square{1, 0}},
    {.Name = "BoxOnGoalAgainstBox", .Towards = Dir::Left,
     .Pictures = {"######|######",
                  "# B*K#|# B*K#",
                  "#G   #|#G   #",
                  "######|######"},
     .Beyond = Square{2, 1}},
    {.Name = "BoxOnGoalAgainstBoxOnGoal", .Towards = Dir::Down,
     .Pictures = {"###|###",
                  "#K#|#K#",
                  "#*#|#*#",
                  "#*#|#*#",
                  "# #|# #",
                  "###|###"},
     .Beyond = Square{1, 3}},

    // Pushes onto floor: the box stays a box and the level is never solved by it.
    {.Name = "PushFloorToFloorFromGoal", .Towards = Dir::Left,
     .Pictures = {"#####|#####",
                  "# B+#|#BKG#",
                  "#####|#####"},
     .Pushes = true, .Beyond = Square{1, 1}},
    {.Name = "PushOntoFloorWithEveryOtherBoxOnGoal", .Towards = Dir::Right,
     .Pictures = {"########|########",
                  "#KB G**#|# KBG**#",
                  "########|########"},
     .Pushes = true, .Beyond = Square{3, 1}},
    {.Name = "PushOffGoalOntoFloor", .Towards = Dir::Down,
     .Pictures = {"###|###",
                  "#K#|# #",
                  "#*#|#+#",
                  "# #|#B#",
                  "###|###"},
     .Pushes = true, .Beyond = Square{1, 3}},
    {.Name = "PushOffGoalAfterSolvedKeepsSolved", .Towards = Dir::Right,
     .Pictures = {"#####|#####",
                  "#K* #|# +B#",
                  "#####|#####"},
     .Pushes = true, .Beyond = Square{3, 1}, .SolvedBefore = 1, .SolvedAfter = 1},

    // Pushes onto a goal: the completion test counts only boxes off a goal.
    {.Name = "PushOntoGoalWhileAnotherBoxIsOff", .Towards = Dir::Up,
     .Pictures = {"#####|#####",
                  "#G G#|#* G#",
                  "#B B#|#K B#",
                  "#K  #|#   #",
                  "#####|#####"},
     .Pushes = true, .Beyond = Square{1, 1}},
    {.Name = "LastBoxOntoGoalSolves", .Towards = Dir::Left,
     .Pictures = {"######|######",
                  "#*GBK#|#**K #",
                  "######|######"},
     .Pushes = true, .Beyond = Square{2, 1}, .SolvedAfter = 1},
    {.Name = "BoxOnGoalOntoGoalSolves", .Towards = Dir::Right,
     .Pictures = {"#####|#####",
                  "#K*G#|# +*#",
                  "#####|#####"},
     .Pushes = true, .Beyond = Square{3, 1}, .SolvedAfter = 1},
    {.Name = "PushOntoGoalAfterSolvedWhileAnotherBoxIsOffKeepsSolved", .Towards = Dir::Right,
     .Pictures = {"#####|#####",
                  "#KBG#|# K*#",
                  "#B G#|#B G#",
                  "#####|#####"},
     .Pushes = true, .Beyond = Square{3, 1}, .SolvedBefore = 1, .SolvedAfter = 1},
    // More goals than boxes is outside the built-in levels, but the rule is plain: only a box
    // off a goal holds the level back.
    {.Name = "EmptyGoalsLeftOverDoNotMatter", .Towards = Dir::Right,
     .Pictures = {"######|######",
                  "#KBGG#|# K*G#",
                  "######|######"},
     .Pushes = true, .Beyond = Square{3, 1}, .SolvedAfter = 1},
    {.Name = "BoxOnGoalOntoGoalWhileAnotherBoxIsOff", .Towards = Dir::Up,
     .Pictures = {"###|###",
                  "#G#|#*#",
                  "#*#|#+#",
                  "#K#|# #",
                  "#B#|#B#",
                  "###|###"},
     .Pushes = true, .Beyond = Square{1, 1}},

    // Content that reaches the edge of the grid: a square off the grid blocks like a wall. In
    // memory the square past a side edge is floor of the next row, so reading it would let the
    // move through.
    {.Name = "TargetOffLeftEdge", .Towards = Dir::Left,
     .Pictures = {"K |K "},
     .Origin = {0, 5}},
    {.Name = "TargetOffRightEdge", .Towards = Dir::Right,
     .Pictures = {" K| K"},
     .Origin = {BoardCols - 2, 5}},
    {.Name = "TargetOffTopEdge", .Towards = Dir::Up,
     .Pictures = {"K|K"},
     .Origin = {4, 0}},
    {.Name = "TargetOffBottomEdge", .Towards = Dir::Down,
     .Pictures = {"K|K"},
     .Origin = {4, BoardRows - 1}},
    {.Name = "BeyondOffLeftEdge", .Towards = Dir::Left,
     .Pictures = {"BK|BK"},
     .Beyond = Square{-1, 0}, .Origin = {0, 5}},
    {.Name = "BeyondOffRightEdge", .Towards = Dir::Right,
     .Pictures = {"KB|KB"},
     .Beyond = Square{2, 0}, .Origin = {BoardCols - 2, 5}},
    {.Name = "BeyondOffTopEdge", .Towards = Dir::Up,
     .Pictures = {"*|*",
                  "K|K"},
     .Beyond = Square{0, -1}, .Origin = {4, 0}},
    {.Name = "BeyondOffBottomEdge", .Towards = Dir::Down,
     .Pictures = {"K|K",
                  "B|B"},
     .Beyond = Square{0, 2}, .Origin = {4, BoardRows - 2}},
};
// clang-format on

class TryMoveOutcome : public PuzzleTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(TryMoveOutcome, ChangesBoardKeeperAndFlagAndPlaysCues) {
  const MoveCase& c = GetParam();
  CurrentLevel = FixtureLevel;
  for (int l = 0; l < LevelCount; ++l)
    if (l != FixtureLevel) LevelBoards[l] = DirtyBoard();
  PlaceFixture(Side(c.Pictures, false), c.Origin);
  const Board goals = GoalLayer;
  LevelSolved = c.SolvedBefore;
  BeyondCol = BeyondRow = Untouched;

  Move(c.Towards);

  const Fixture after = FixtureFrom(Side(c.Pictures, true), c.Origin);
  ASSERT_EQ(ShowBoard(after.Goals), ShowBoard(goals)) << "the case's pictures disagree on goals";
  EXPECT_EQ(ShowBoard(LevelBoards[FixtureLevel]), ShowBoard(after.Cells));
  EXPECT_EQ(KeeperSquare(), after.Keeper);
  EXPECT_EQ(ShowBoard(GoalLayer), ShowBoard(goals)) << "a move never changes the goal layer";
  EXPECT_EQ(LevelSolved, c.SolvedAfter);
  const Square beyond = c.Beyond
                            ? Square{c.Origin.Col + c.Beyond->Col, c.Origin.Row + c.Beyond->Row}
                            : Square{Untouched, Untouched};
  EXPECT_EQ((Square{BeyondCol, BeyondRow}), beyond);
  const std::vector<PlayedSound> cues =
      c.Pushes ? std::vector{StepCue, PushCue} : std::vector{StepCue};
  EXPECT_EQ(SoundLog(), cues);
  for (int l = 0; l < LevelCount; ++l) {
    if (l == FixtureLevel) continue;
    EXPECT_EQ(ShowBoard(LevelBoards[l]), ShowBoard(DirtyBoard())) << "board of level index " << l;
  }
  EXPECT_EQ(CurrentLevel, FixtureLevel);
}

INSTANTIATE_TEST_SUITE_P(Table, TryMoveOutcome, ::testing::ValuesIn(MoveCases),
                         [](const auto& info) { return info.param.Name; });

using TryMoveSequence = PuzzleTest;

void ExpectBoard(const Picture& rows) {
  EXPECT_EQ(ShowBoard(LevelBoards[CurrentLevel]), ShowBoard(FixtureFrom(rows).Cells));
}

// The goal under the keeper lives only in the goal layer; it must come back whenever the keeper
// walks on, however it got onto the goal.
TEST_F(TryMoveSequence, GoalsShowAgainOnceTheKeeperLeaves) {
  // clang-format off
  PlaceFixture({"######",
                "#K*  #",
                "#  G #",
                "######"});
  Move(Dir::Right);  // pushes the box off its goal; the keeper stands on it
  ExpectBoard({"######",
               "# +B #",
               "#  G #",
               "######"});
  Moves({Dir::Down, Dir::Right});  // off the first goal and onto the second
  ExpectBoard({"######",
               "# GB #",
               "#  + #",
               "######"});
  Move(Dir::Left);  // and off again
  ExpectBoard({"######",
               "# GB #",
               "# KG #",
               "######"});
  // clang-format on
  EXPECT_EQ(KeeperSquare(), (Square{2, 2}));
  EXPECT_EQ(LevelSolved, 0);
  EXPECT_EQ(SoundLog(), (std::vector{StepCue, PushCue, StepCue, StepCue, StepCue}));
}

// Solving takes every box: the flag stays down until the last one lands, then stays up while
// play goes on and boxes leave their goals again.
TEST_F(TryMoveSequence, SolvedOnlyByTheLastBoxAndThenForGood) {
  // clang-format off
  PlaceFixture({"######",
                "#K   #",
                "# BB #",
                "# GG #",
                "#    #",
                "######"});
  // clang-format on
  Moves({Dir::Right, Dir::Down});  // the first box onto its goal
  EXPECT_EQ(LevelSolved, 0);
  Moves({Dir::Up, Dir::Right, Dir::Down});  // the second
  EXPECT_EQ(LevelSolved, 1);
  Moves({Dir::Down, Dir::Left});  // both off their goals again
  EXPECT_EQ(LevelSolved, 1);
  // clang-format off
  ExpectBoard({"######",
               "#    #",
               "#    #",
               "#B+G #",
               "#  B #",
               "######"});
  // clang-format on
  EXPECT_EQ(KeeperSquare(), (Square{2, 3}));
  EXPECT_EQ(SoundLog(), (std::vector{StepCue, StepCue, PushCue, StepCue, StepCue, StepCue, PushCue,
                                     StepCue, PushCue, StepCue, PushCue}));
}

}  // namespace
