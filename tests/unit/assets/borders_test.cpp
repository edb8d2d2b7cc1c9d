// SPDX-License-Identifier: MIT
// The border pieces Im_V and Im_G: dithered mosaics of three colours on black.
#include <gtest/gtest.h>

#include <string>

#include "tests/unit/assets/art.h"

namespace {

using namespace art;

struct BorderCase {
  std::string Name;
  bool Horizontal;  // repeated along x (Im_G) or along y (Im_V)
};

void PrintTo(const BorderCase& c, std::ostream* out) {
  *out << c.Name;
}

class BorderTest : public testing::TestWithParam<BorderCase> {};

TEST_P(BorderTest, IsAboutHalfBlackWithTheThreeColoursInEqualShares) {
  const TBitmap& piece = Picture(GetParam().Name);
  const int all = piece.Width() * piece.Height();
  const int black = Count(piece, Black);
  EXPECT_GE(black, all * 4 / 10);
  EXPECT_LE(black, all * 6 / 10);
  for (TColor c : {Yellow, Blue, LightGreen}) {
    EXPECT_GE(Count(piece, c), (all - black) / 4) << Name(c);
    EXPECT_LE(Count(piece, c), (all - black) * 5 / 12) << Name(c);
  }
}

// Single pixels and short strokes, no figures: no colour runs on for more than three pixels
// in a row or a column, also where one copy meets the next along the edge.
TEST_P(BorderTest, HoldsOnlyShortStrokesAcrossTheJoinsBetweenCopies) {
  const TBitmap& piece = Picture(GetParam().Name);
  const auto strip = Repeated(piece, GetParam().Horizontal ? 2 : 1, GetParam().Horizontal ? 1 : 2);
  for (auto [dx, dy] : {std::pair{1, 0}, {0, 1}}) {
    for (int y = 0; y < strip->Height(); ++y) {
      for (int x = 0; x < strip->Width(); ++x) {
        const TColor c = strip->Pixel(x, y);
        if (c == Black) continue;
        int run = 1;
        while (x + run * dx < strip->Width() && y + run * dy < strip->Height() &&
               strip->Pixel(x + run * dx, y + run * dy) == c)
          ++run;
        EXPECT_LE(run, 3) << Name(c) << " from " << x << "," << y;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Borders, BorderTest,
                         testing::Values(BorderCase{"Im_V", false}, BorderCase{"Im_G", true}),
                         [](const auto& info) { return info.param.Name; });

// The horizontal piece is a drawing of its own, not the vertical one turned or mirrored.
TEST(BorderPieces, AreTwoSeparateDrawings) {
  const TBitmap& v = Picture("Im_V");
  const TBitmap& g = Picture("Im_G");
  ASSERT_EQ(v.Width(), g.Height());
  ASSERT_EQ(v.Height(), g.Width());
  int transposed = 0, turnedLeft = 0, turnedRight = 0, turnedOver = 0;
  for (int y = 0; y < g.Height(); ++y) {
    for (int x = 0; x < g.Width(); ++x) {
      const TColor here = g.Pixel(x, y);
      transposed += here == v.Pixel(y, x);
      turnedLeft += here == v.Pixel(v.Width() - 1 - y, x);
      turnedRight += here == v.Pixel(y, v.Height() - 1 - x);
      turnedOver += here == v.Pixel(v.Width() - 1 - y, v.Height() - 1 - x);
    }
  }
  const int all = g.Width() * g.Height();
  for (int same : {transposed, turnedLeft, turnedRight, turnedOver}) EXPECT_LT(same, all * 3 / 4);
}

}  // namespace
