// SPDX-License-Identifier: MIT
// The six board tiles of ImBit: floor, wall, box, box on goal, goal and keeper.
#include <gtest/gtest.h>

#include <memory>
#include <queue>
#include <set>
#include <vector>

#include "tests/unit/assets/art.h"

namespace {

using namespace art;

constexpr int Size = 20;
// Left edges in the strip: the box on a goal comes before the goal.
enum TileLeft { Floor = 0, Wall = 20, Box = 40, BoxOnGoal = 60, Goal = 80, Keeper = 100 };

std::unique_ptr<TBitmap> Tile(TileLeft left) {
  return Part(Picture("ImBit"), left, 0, Size, Size);
}

// Runs of the colour along row y: (first x, length) for each.
std::vector<std::pair<int, int>> Runs(const TBitmap& tile, int y, TColor colour) {
  std::vector<std::pair<int, int>> runs;
  for (int x = 0; x < tile.Width(); ++x) {
    if (tile.Pixel(x, y) != colour) continue;
    if (!runs.empty() && runs.back().first + runs.back().second == x)
      ++runs.back().second;
    else
      runs.push_back({x, 1});
  }
  return runs;
}

struct ColourSetCase {
  TileLeft Left;
  std::set<TColor> Colours;
};

class TileColoursTest : public testing::TestWithParam<ColourSetCase> {};

TEST_P(TileColoursTest, UsesExactlyItsColours) {
  EXPECT_EQ(Colours(*Tile(GetParam().Left)), GetParam().Colours);
}

INSTANTIATE_TEST_SUITE_P(
    Tiles, TileColoursTest,
    testing::Values(ColourSetCase{Floor, {Black}}, ColourSetCase{Wall, {Black, WallRed}},
                    ColourSetCase{Box, {Black, Yellow, ChestOutline, Blue}},
                    ColourSetCase{BoxOnGoal, {Black, DarkOlive, ChestOutline, Blue}},
                    ColourSetCase{Goal, {Black, Yellow}},
                    ColourSetCase{Keeper, {Black, Blue, White, DarkOlive}}));

struct InkCase {
  TileLeft Left;
  TRect Within;  // every pixel that is not black lies inside
};

class TileInkTest : public testing::TestWithParam<InkCase> {};

TEST_P(TileInkTest, StaysInsideItsArea) {
  EXPECT_EQ(InkBounds(*Tile(GetParam().Left)), GetParam().Within);
}

INSTANTIATE_TEST_SUITE_P(Tiles, TileInkTest,
                         testing::Values(InkCase{Box, Rect(1, 1, 19, 18)},
                                         InkCase{BoxOnGoal, Rect(1, 1, 19, 18)},
                                         InkCase{Goal, Rect(1, 2, 18, 18)},
                                         InkCase{Keeper, Rect(2, 1, 19, 20)}));

// Wall: mortar rows 4 and 14, joints at x 4 in the outer courses and x 14 in the middle one.
TEST(WallTile, HasItsMortarRowsAndJoints) {
  const auto wall = Tile(Wall);
  for (int y = 0; y < Size; ++y) {
    for (int x = 0; x < Size; ++x) {
      const bool mortarRow = y == 4 || y == 14;
      const bool joint = (y < 4 || y > 14) ? x == 4 : x == 14;
      EXPECT_EQ(wall->Pixel(x, y), mortarRow || joint ? Black : WallRed) << x << "," << y;
    }
  }
}

// The chest: the named parts of the box tile, pixel for pixel where the layout fixes them.
struct BoxPixelCase {
  int X0, X1, Y;  // pixels X0..X1 of row Y
  TColor Colour;
  const char* Part;
};

class BoxTileTest : public testing::TestWithParam<BoxPixelCase> {};

TEST_P(BoxTileTest, HasItsParts) {
  const auto box = Tile(Box);
  const BoxPixelCase& c = GetParam();
  for (int x = c.X0; x <= c.X1; ++x)
    EXPECT_EQ(Name(box->Pixel(x, c.Y)), Name(c.Colour)) << c.Part << " at " << x << "," << c.Y;
}

INSTANTIATE_TEST_SUITE_P(
    Tiles, BoxTileTest,
    testing::Values(BoxPixelCase{0, 19, 0, Black, "top row"},
                    BoxPixelCase{0, 19, 18, Black, "row below the chest"},
                    BoxPixelCase{0, 19, 19, Black, "bottom row"},
                    BoxPixelCase{1, 18, 8, ChestOutline, "seam band"},
                    BoxPixelCase{1, 18, 9, ChestOutline, "seam band"},
                    BoxPixelCase{1, 18, 17, ChestOutline, "bottom edge"},
                    BoxPixelCase{1, 1, 4, Black, "cut-off corner of the lid"},
                    BoxPixelCase{18, 18, 4, Black, "cut-off corner of the lid"},
                    BoxPixelCase{7, 12, 12, ChestOutline, "bar of the lock"},
                    BoxPixelCase{9, 10, 11, ChestOutline, "stub above the lock"},
                    BoxPixelCase{9, 10, 13, ChestOutline, "stub below the lock"},
                    BoxPixelCase{2, 6, 12, Yellow, "body left of the lock"},
                    BoxPixelCase{13, 17, 12, Yellow, "body right of the lock"},
                    BoxPixelCase{2, 8, 11, Yellow, "body left of the stub"},
                    BoxPixelCase{11, 17, 13, Yellow, "body right of the stub"},
                    BoxPixelCase{2, 17, 10, Yellow, "body"},
                    BoxPixelCase{2, 17, 16, Yellow, "body"},
                    BoxPixelCase{2, 17, 7, Yellow, "lid"}));

TEST(BoxTile, HandleIsBlueOnTopOnly) {
  const auto box = Tile(Box);
  EXPECT_EQ(Bounds(*box, Blue), Rect(7, 1, 13, 4));
  // Arched: its ends stand on the lid, the middle is open below the bar.
  EXPECT_EQ(box->Pixel(7, 3), Blue);
  EXPECT_EQ(box->Pixel(12, 3), Blue);
  EXPECT_EQ(box->Pixel(9, 3), Black);
  EXPECT_EQ(box->Pixel(10, 1), Blue);
}

TEST(BoxTile, LidAndBodyAreOutlinedAndFilledWithYellow) {
  const auto box = Tile(Box);
  for (int y = 5; y <= 16; ++y) {
    if (y == 8 || y == 9) continue;  // the seam band
    const auto outline = Runs(*box, y, ChestOutline);
    ASSERT_FALSE(outline.empty()) << "row " << y;
    const int left = outline.front().first;
    const int right = outline.back().first + outline.back().second - 1;
    // Between the outline's two sides only yellow and the lock.
    for (int x = left + 1; x < right; ++x)
      if (box->Pixel(x, y) != ChestOutline) {
        EXPECT_EQ(box->Pixel(x, y), Yellow) << x << "," << y;
      }
    if (y >= 10) {
      EXPECT_EQ(left, 1) << "row " << y;
      EXPECT_EQ(right, 18) << "row " << y;
    }
  }
  // The lid's top corners are cut off in steps: each row reaches further out than the one above.
  EXPECT_GT(Runs(*box, 4, ChestOutline).front().first, Runs(*box, 5, ChestOutline).front().first);
  EXPECT_GT(Runs(*box, 5, ChestOutline).front().first, Runs(*box, 6, ChestOutline).front().first);
}

TEST(BoxOnGoalTile, IsTheBoxWithItsYellowTurnedDarkOlive) {
  const auto box = Tile(Box);
  const auto onGoal = Tile(BoxOnGoal);
  int turned = 0;
  for (int y = 0; y < Size; ++y) {
    for (int x = 0; x < Size; ++x) {
      const TColor expected = box->Pixel(x, y) == Yellow ? DarkOlive : box->Pixel(x, y);
      EXPECT_EQ(Name(onGoal->Pixel(x, y)), Name(expected)) << x << "," << y;
      turned += box->Pixel(x, y) == Yellow;
    }
  }
  EXPECT_GT(turned, 100);
}

// Black pixels that no path of black pixels joins to the tile's edge.
std::set<std::pair<int, int>> EnclosedBlack(const TBitmap& tile) {
  std::vector<std::vector<bool>> reached(Size, std::vector<bool>(Size, false));
  std::queue<std::pair<int, int>> open;
  for (int i = 0; i < Size; ++i)
    for (auto [x, y] : {std::pair{i, 0}, {i, Size - 1}, {0, i}, {Size - 1, i}}) open.push({x, y});
  while (!open.empty()) {
    auto [x, y] = open.front();
    open.pop();
    if (x < 0 || y < 0 || x >= Size || y >= Size || reached[y][x] || tile.Pixel(x, y) != Black)
      continue;
    reached[y][x] = true;
    for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) open.push({x + dx, y + dy});
  }
  std::set<std::pair<int, int>> enclosed;
  for (int y = 0; y < Size; ++y)
    for (int x = 0; x < Size; ++x)
      if (tile.Pixel(x, y) == Black && !reached[y][x]) enclosed.insert({x, y});
  return enclosed;
}

TEST(GoalTile, IsADiagonalKeyWithItsBowUpperRight) {
  const auto key = Tile(Goal);
  // The bow is a ring: black inside it that the outside cannot reach, all in the upper right.
  const auto hole = EnclosedBlack(*key);
  ASSERT_FALSE(hole.empty());
  for (auto [x, y] : hole) {
    EXPECT_GT(x, 10) << x << "," << y;
    EXPECT_LT(y, 9) << x << "," << y;
  }
  // The bit reaches the lower left corner of the key's area, the bow the upper right.
  EXPECT_EQ(Bounds(*Part(*key, 0, 10, 10, 10), Yellow).Left, 1);
  EXPECT_EQ(Bounds(*Part(*key, 10, 0, 10, 10), Yellow).Top, 2);
  // Diagonal: no yellow in the upper left or the lower right quarter.
  EXPECT_EQ(Count(*Part(*key, 0, 0, 8, 8), Yellow), 0);
  EXPECT_EQ(Count(*Part(*key, 12, 12, 8, 8), Yellow), 0);
}

TEST(KeeperTile, WearsAWideBlueHatAboveAWhiteFace) {
  const auto keeper = Tile(Keeper);
  EXPECT_EQ(Bounds(*keeper, Blue), Rect(2, 1, 19, 5));
  EXPECT_EQ(Runs(*keeper, 4, Blue), (std::vector<std::pair<int, int>>{{2, 17}}));
  EXPECT_EQ(Bounds(*keeper, White).Top, 5);
  EXPECT_EQ(Bounds(*keeper, White).Bottom, 12);
  // Eyes, nose and smile: black pixels the white face closes in.
  EXPECT_GE(EnclosedBlack(*keeper).size(), 3u);
}

TEST(KeeperTile, HasAStickBodyWithSpreadArmsAndLegsApart) {
  const auto keeper = Tile(Keeper);
  EXPECT_EQ(Bounds(*keeper, White).Bottom, 12) << "the face ends above the neck";
  EXPECT_FALSE(Runs(*keeper, 13, DarkOlive).empty()) << "neck";
  const auto arms = Runs(*keeper, 14, DarkOlive);
  ASSERT_EQ(arms.size(), 1u);
  EXPECT_EQ(arms.front().second, 11);
  // Hands hang down from both ends of the arms.
  EXPECT_EQ(keeper->Pixel(arms.front().first, 15), DarkOlive);
  EXPECT_EQ(keeper->Pixel(arms.front().first + 10, 15), DarkOlive);
  EXPECT_EQ(Runs(*keeper, 19, DarkOlive).size(), 2u) << "two feet on the bottom row";
}

}  // namespace
