// SPDX-License-Identifier: MIT
// The sparkle sheet Im_z: eight 7 x 7 frames in the top row, each above its mask.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <utility>

#include "tests/unit/assets/art.h"

namespace {

using namespace art;

using Offsets = std::set<std::pair<int, int>>;

constexpr int Cell = 7;

std::unique_ptr<TBitmap> Image(int frame) {
  return Part(Picture("Im_z"), Cell * frame, 0, 7, 7);
}
std::unique_ptr<TBitmap> Mask(int frame) {
  return Part(Picture("Im_z"), Cell * frame, 7, 7, 7);
}

// The aqua pixels of a frame as offsets from the cell's centre.
Offsets Shape(int frame) {
  const auto image = Image(frame);
  Offsets shape;
  for (int y = 0; y < Cell; ++y)
    for (int x = 0; x < Cell; ++x)
      if (image->Pixel(x, y) == Aqua) shape.insert({x - 3, y - 3});
  return shape;
}

const Offsets Point = {{0, 0}};
const Offsets Plus = {{0, 0}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}};
const Offsets Burst = [] {
  Offsets s = Plus;
  for (int sx : {1, -1})
    for (int sy : {1, -1}) s.insert({{sx, 2 * sy}, {2 * sx, sy}});
  return s;
}();
const Offsets Star = [] {
  Offsets s;
  for (int d = -3; d <= 3; ++d) s.insert({{d, 0}, {0, d}});
  for (int sx : {1, -1})
    for (int sy : {1, -1}) s.insert({{sx, sy}, {2 * sx, 2 * sy}});
  return s;
}();

struct FrameCase {
  int Frame;
  int AquaPixels;
  Offsets Shape;
};

void PrintTo(const FrameCase& c, std::ostream* out) {
  *out << "frame " << c.Frame;
}

class SparkleFrameTest : public testing::TestWithParam<FrameCase> {};

TEST_P(SparkleFrameTest, HasItsShapeInAquaOnBlack) {
  const FrameCase& c = GetParam();
  EXPECT_EQ(Count(*Image(c.Frame), Aqua), c.AquaPixels);
  EXPECT_EQ(Count(*Image(c.Frame), Black), Cell * Cell - c.AquaPixels);
  EXPECT_EQ(Shape(c.Frame), c.Shape);
}

// White keeps what lies under the sparkle, black clears it for the aqua: any other value, or a
// mask that misses an aqua pixel, would tint the picture beneath.
TEST_P(SparkleFrameTest, MaskIsTheExactComplementOfTheImage) {
  const auto image = Image(GetParam().Frame);
  const auto mask = Mask(GetParam().Frame);
  for (int y = 0; y < Cell; ++y)
    for (int x = 0; x < Cell; ++x)
      EXPECT_EQ(Name(mask->Pixel(x, y)), Name(image->Pixel(x, y) == Aqua ? Black : White))
          << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(Sparkles, SparkleFrameTest,
                         testing::Values(FrameCase{0, 1, Point}, FrameCase{1, 5, Plus},
                                         FrameCase{2, 13, Burst}, FrameCase{3, 21, Star},
                                         FrameCase{4, 13, Burst}, FrameCase{5, 5, Plus},
                                         FrameCase{6, 1, Point}, FrameCase{7, 0, {}}));

}  // namespace
