// SPDX-License-Identifier: MIT
// The two brick patterns: the wall tile of the board and the window's background tile. Each
// must give an unbroken running-bond wall when copies are laid side by side and one above the
// other, so the checks look at 2 x 2 copies and across their seams.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/unit/assets/art.h"

namespace {

using namespace art;

TEST(BackgroundBricks, HaveTheirMortarRowsAndJoints) {
  const TBitmap& tile = Picture("Im_Kir");
  for (int y = 0; y < 14; ++y) {
    for (int x = 0; x < 14; ++x) {
      const bool mortarRow = y == 2 || y == 9;
      const bool joint = (y >= 3 && y <= 8) ? x == 9 : x == 2;
      EXPECT_EQ(Name(tile.Pixel(x, y)), Name(mortarRow || joint ? Black : BrickRed))
          << x << "," << y;
    }
  }
}

TEST(BackgroundBricks, AreDarkerThanTheWallTile) {
  EXPECT_LT(R(Picture("Im_Kir").Pixel(0, 0)), R(Picture("ImBit").Pixel(20, 0)));
}

// What a wall made of copies must look like.
struct BondCase {
  std::string Name;
  int Left, Top, Size;  // the tile inside its picture
  TColor Brick;
  int CourseHeight;  // brick rows between two mortar rows
  int BrickLength;   // brick columns between two joints
  int Shift;         // how far each course's joints stand from the next course's
};

void PrintTo(const BondCase& c, std::ostream* out) {
  *out << c.Name;
}

class RunningBondTest : public testing::TestWithParam<BondCase> {
 protected:
  void SetUp() override {
    const BondCase& c = GetParam();
    const auto tile = Part(Picture(c.Name), c.Left, c.Top, c.Size, c.Size);
    wall_ = Repeated(*tile, 2, 2);
  }

  bool IsMortarRow(int y) const {
    for (int x = 0; x < wall_->Width(); ++x)
      if (wall_->Pixel(x, y) != Black) return false;
    return true;
  }

  // Columns of the joints in a brick row; every other pixel must be brick.
  std::vector<int> Joints(int y) const {
    std::vector<int> joints;
    for (int x = 0; x < wall_->Width(); ++x) {
      if (wall_->Pixel(x, y) == Black) {
        joints.push_back(x);
      } else {
        EXPECT_EQ(wall_->Pixel(x, y), GetParam().Brick) << x << "," << y;
      }
    }
    return joints;
  }

  std::unique_ptr<TBitmap> wall_;
};

TEST_P(RunningBondTest, CoursesAreEvenlySpacedAcrossTheSeams) {
  const int period = GetParam().CourseHeight + 1;
  std::vector<int> mortar;
  for (int y = 0; y < wall_->Height(); ++y)
    if (IsMortarRow(y)) mortar.push_back(y);
  ASSERT_EQ(static_cast<int>(mortar.size()), wall_->Height() / period);
  // The distances between mortar rows, the one that wraps around from the bottom included.
  for (std::size_t i = 0; i < mortar.size(); ++i) {
    const int next = i + 1 < mortar.size() ? mortar[i + 1] : mortar[0] + wall_->Height();
    EXPECT_EQ(next - mortar[i], period) << "after mortar row " << mortar[i];
  }
}

TEST_P(RunningBondTest, JointsRunThroughEachCourseAndShiftFromCourseToCourse) {
  const BondCase& c = GetParam();
  const int height = wall_->Height();
  int firstMortar = 0;
  while (!IsMortarRow(firstMortar)) ++firstMortar;
  std::vector<int> previous;
  // Course by course, starting below the first mortar row and going once around.
  for (int course = 0; course < height / (c.CourseHeight + 1); ++course) {
    const int top = firstMortar + 1 + course * (c.CourseHeight + 1);
    const std::vector<int> joints = Joints(top % height);
    ASSERT_EQ(static_cast<int>(joints.size()), wall_->Width() / (c.BrickLength + 1))
        << "row " << top % height;
    // Bricks of one length, the one that wraps around the right edge included.
    for (std::size_t i = 0; i < joints.size(); ++i) {
      const int next = i + 1 < joints.size() ? joints[i + 1] : joints[0] + wall_->Width();
      EXPECT_EQ(next - joints[i], c.BrickLength + 1) << "row " << top % height;
    }
    // Every row of the course has the same joints, across the seam between copies too.
    for (int dy = 1; dy < c.CourseHeight; ++dy)
      EXPECT_EQ(Joints((top + dy) % height), joints) << "row " << (top + dy) % height;
    if (!previous.empty()) {
      EXPECT_EQ((joints[0] - previous[0] + 2 * wall_->Width()) % (c.BrickLength + 1), c.Shift)
          << "course at row " << top % height;
    }
    previous = joints;
  }
}

INSTANTIATE_TEST_SUITE_P(Bricks, RunningBondTest,
                         testing::Values(BondCase{"ImBit", 20, 0, 20, WallRed, 9, 19, 10},
                                         BondCase{"Im_Kir", 0, 0, 14, BrickRed, 6, 13, 7}),
                         [](const auto& info) { return info.param.Name; });

}  // namespace
