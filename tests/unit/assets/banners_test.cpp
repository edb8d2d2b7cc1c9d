// SPDX-License-Identifier: MIT
// The four banners: the title Im_N and the three lines of lettering Im_U, Im_R and Im_W.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/unit/assets/art.h"

namespace {

using namespace art;

struct LetteringCase {
  std::string Name;
  int FirstRow, LastRow;  // the rows the lettering fills
};

void PrintTo(const LetteringCase& c, std::ostream* out) {
  *out << c.Name;
}

class LetteringTest : public testing::TestWithParam<LetteringCase> {};

TEST_P(LetteringTest, FillsItsRowsInYellowOnBlack) {
  const TBitmap& line = Picture(GetParam().Name);
  EXPECT_EQ(Colours(line), (std::set<TColor>{Black, Yellow}));
  const TRect ink = Bounds(line, Yellow);
  EXPECT_EQ(ink.Top, GetParam().FirstRow);
  EXPECT_EQ(ink.Bottom - 1, GetParam().LastRow);
}

// The lines are centred by their pictures' widths, so the lettering itself must be too.
TEST_P(LetteringTest, LeavesFourToElevenBlackColumnsAtEachEnd) {
  const TBitmap& line = Picture(GetParam().Name);
  const TRect ink = Bounds(line, Yellow);
  EXPECT_GE(ink.Left, 4);
  EXPECT_LE(ink.Left, 11);
  EXPECT_GE(line.Width() - ink.Right, 4);
  EXPECT_LE(line.Width() - ink.Right, 11);
}

INSTANTIATE_TEST_SUITE_P(Banners, LetteringTest,
                         testing::Values(LetteringCase{"Im_U", 3, 19}, LetteringCase{"Im_R", 9, 25},
                                         LetteringCase{"Im_W", 2, 18}),
                         [](const auto& info) { return info.param.Name; });

// The lettering of all three lines is one font at one size: the tallest letters stand the same
// 13 rows above the deepest descenders' 4, and the dot of "example.org" sits on the baseline.
TEST(Lettering, SharesOneBaselineHeightAcrossTheLines) {
  for (const LetteringCase& c :
       {LetteringCase{"Im_U", 3, 19}, LetteringCase{"Im_R", 9, 25}, LetteringCase{"Im_W", 2, 18}}) {
    const TBitmap& line = Picture(c.Name);
    // The baseline is the lowest row of the bottom stroke of most letters: the row where
    // the count of yellow pixels drops most sharply going down.
    int baseline = 0, sharpest = 0;
    for (int y = c.FirstRow; y < c.LastRow; ++y) {
      const int drop = Count(*Part(line, 0, y, line.Width(), 1), Yellow) -
                       Count(*Part(line, 0, y + 1, line.Width(), 1), Yellow);
      if (drop > sharpest) sharpest = drop, baseline = y;
    }
    EXPECT_EQ(baseline - c.FirstRow, 12) << c.Name;
    EXPECT_EQ(c.LastRow - baseline, 4) << c.Name;
  }
}

// Title: faces in the cream-to-salmon gradient, sides in shaded blues, the red version mark.
TEST(Title, RunsItsGradientsFromEndToEnd) {
  const TBitmap& title = Picture("Im_N");
  const auto colours = Colours(title);
  for (TColor end : {Cream, Salmon, SideDark, SideLight})
    EXPECT_TRUE(colours.contains(end)) << Name(end);
  // The faces go from cream at the top to salmon at the bottom edge.
  EXPECT_LT(Bounds(title, Cream).Bottom, title.Height() / 3);
  EXPECT_EQ(Bounds(title, Salmon).Bottom, title.Height());
  // Shaded, not flat: many colours.
  EXPECT_GT(colours.size(), 100u);
}

TEST(Title, StandsOnBlackUnderAnArch) {
  const TBitmap& title = Picture("Im_N");
  EXPECT_EQ(title.Pixel(0, 0), Black);
  EXPECT_EQ(title.Pixel(title.Width() - 1, 0), Black);
  EXPECT_GT(Count(title, Black), title.Width() * title.Height() / 4);
  // The sides of the middle letters touch the top edge; the first and last letters stay lower.
  int topLeft = title.Height(), topMiddle = title.Height(), topRight = title.Height();
  for (int y = title.Height() - 1; y >= 0; --y) {
    for (int x = 0; x < title.Width(); ++x) {
      if (title.Pixel(x, y) == Black || title.Pixel(x, y) == Red) continue;
      // The outer eighths of the width hold the first and the last letter.
      const int eighth = title.Width() / 8;
      int& top = x < eighth ? topLeft : x >= title.Width() - eighth ? topRight : topMiddle;
      top = y;
    }
  }
  EXPECT_EQ(topMiddle, 0);
  EXPECT_GT(topLeft, 10);
  EXPECT_GT(topRight, 10);
  // The letters stand on the bottom edge.
  int faceOnBottom = 0;
  for (int x = 0; x < title.Width(); ++x)
    faceOnBottom += IsFace(title.Pixel(x, title.Height() - 1));
  EXPECT_GT(faceOnBottom, title.Width() / 3);
}

TEST(Title, CarriesTheVersionMarkInItsCorner) {
  const TBitmap& title = Picture("Im_N");
  EXPECT_EQ(Bounds(title, Red), VersionMark);
  // Red figures on black: nothing of the letters inside the mark's box.
  const auto mark =
      Part(title, VersionMark.Left, VersionMark.Top, VersionMark.Width(), VersionMark.Height());
  EXPECT_EQ(Colours(*mark), (std::set<TColor>{Black, Red}));
}

}  // namespace
