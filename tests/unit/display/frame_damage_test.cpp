// SPDX-License-Identifier: MIT
// What a tick composes again: the squares that changed since the frame on the screen, or the
// whole frame after anything else. The frames these rectangles give are held to the full recipe
// by the whole-program differential test; here the rectangles themselves.
#include "display/frame_damage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "display/compositor.h"
#include "display/random.h"
#include "puzzle/board.h"

namespace {

constexpr TRect Whole = Rect(0, 0, FrameWidth, FrameHeight);

class FrameDamageTest : public testing::Test {
 protected:
  void SetUp() override {
    SeedRandom(5);
    SeedSparkles(sheet_.Canvas());
    CurrentLevel = 1;
    ResetGame();
    Tick();
  }
  // The sparkles point into this fixture's sheet.
  void TearDown() override { Sparkles = {}; }

  // A tick's bookkeeping, without the composing between.
  std::vector<TRect> Tick() {
    damage_.Begin(RecordFrame(pictures_.Frame(), back_, screen_.Canvas()), back_);
    damage_.Present(back_, *screen_.Canvas());
    return {damage_.Rects().begin(), damage_.Rects().end()};
  }

  static void Place(int i, int x, int y, int frame) {
    Sparkles[i].X = x;
    Sparkles[i].Y = y;
    Sparkles[i].Frame = frame;
  }

  // Pictures of the game's sizes; only their identity matters here.
  struct Pictures {
    Pictures() {
      const int sizes[][2] = {{16, 64},  {64, 16},  {120, 20}, {594, 31},
                              {181, 21}, {605, 23}, {313, 66}};
      for (int i = 0; i < 7; ++i) {
        images[i] = std::make_unique<TImage>(nullptr);
        images[i]->SetBounds(0, 0, sizes[i][0], sizes[i][1]);
        images[i]->Canvas();
      }
    }
    FramePictures Frame() const {
      return {images[0].get(), images[1].get(), images[2].get(), images[3].get(),
              images[4].get(), images[5].get(), images[6].get()};
    }
    std::unique_ptr<TImage> images[7];
  } pictures_;
  TBitmap sheet_{56, 14};
  TBitmap back_{FrameWidth, FrameHeight};
  TBitmap screen_{FrameWidth, FrameHeight};
  FrameDamage damage_;
};

TEST_F(FrameDamageTest, TheFirstFrameIsWholeAndAnUnchangedOneIsNothing) {
  FrameDamage fresh;
  fresh.Begin(RecordFrame(pictures_.Frame(), back_, screen_.Canvas()), back_);
  EXPECT_EQ(std::vector<TRect>(fresh.Rects().begin(), fresh.Rects().end()),
            std::vector<TRect>{Whole});
  EXPECT_TRUE(Tick().empty());
}

TEST_F(FrameDamageTest, AChangedBoardSquareIsThatSquare) {
  LevelBoards[CurrentLevel][3][5] =
      LevelBoards[CurrentLevel][3][5] == CellWall ? CellFloor : CellWall;
  int x = 0;
  int y = 0;
  CellOrigin(5, 3, x, y);
  EXPECT_EQ(Tick(), std::vector<TRect>{Rect(x, y, x + 20, y + 20)});
  EXPECT_TRUE(Tick().empty());
}

TEST_F(FrameDamageTest, ASparkleGivesTheSquareItLeftAndTheOneItCovers) {
  // All sparkles out of the way in one corner, the tick that moves them taken.
  for (int i = 0; i < SparkleCount; ++i) Place(i, 16, 16, 3);
  Tick();
  Place(40, 16, 16, 4);  // another picture, same place
  EXPECT_EQ(Tick(), std::vector<TRect>{Rect(16, 16, 23, 23)});
  Place(40, 700, 500, 0);  // elsewhere
  const std::vector<TRect> moved = Tick();
  ASSERT_EQ(moved.size(), 2u);
  EXPECT_TRUE((moved[0] == Rect(16, 16, 23, 23) && moved[1] == Rect(700, 500, 707, 507)) ||
              (moved[1] == Rect(16, 16, 23, 23) && moved[0] == Rect(700, 500, 707, 507)));
  // Two squares a few pixels apart are cheaper as one.
  Place(40, 710, 500, 1);
  EXPECT_EQ(Tick(), std::vector<TRect>{Rect(700, 500, 717, 507)});
}

// Another level's board is the squares where it differs from the one on the screen.
TEST_F(FrameDamageTest, AnotherLevelIsTheSquaresThatDiffer) {
  LevelBoards[2] = LevelBoards[1];
  LevelBoards[2][18][0] = LevelBoards[1][18][0] == CellWall ? CellFloor : CellWall;
  CurrentLevel = 2;
  int x = 0;
  int y = 0;
  CellOrigin(0, 18, x, y);
  EXPECT_EQ(Tick(), std::vector<TRect>{Rect(x, y, x + 20, y + 20)});
}

// A sparkle sheet drawn on: each sparkle that shows a picture of it is drawn again, in place.
TEST_F(FrameDamageTest, ASheetDrawnOnDrawsItsSparklesAgain) {
  for (int i = 0; i < SparkleCount; ++i) Place(i, 16, 16, 3);
  Place(7, 300, 200, 3);
  Tick();
  sheet_.Canvas()->FillRect(Rect(0, 0, 1, 1));
  std::vector<TRect> rects = Tick();
  std::sort(rects.begin(), rects.end(),
            [](const TRect& a, const TRect& b) { return a.Left < b.Left; });
  EXPECT_EQ(rects, (std::vector<TRect>{Rect(16, 16, 23, 23), Rect(300, 200, 307, 207)}));
}

struct WholeCase {
  const char* Name;
  void (*Change)(TBitmap& back, FrameDamage& damage, const FramePictures& pictures);
};

void PrintTo(const WholeCase& c, std::ostream* os) {
  *os << c.Name;
}

class WholeFrame : public FrameDamageTest, public testing::WithParamInterface<WholeCase> {};

TEST_P(WholeFrame, AfterAnythingButTheBoardAndTheSparkles) {
  GetParam().Change(back_, damage_, pictures_.Frame());
  EXPECT_EQ(Tick(), std::vector<TRect>{Whole});
  damage_.FullFrames = false;
  EXPECT_TRUE(Tick().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Changes, WholeFrame,
    testing::Values(
        WholeCase{"BackBufferDrawnOn",
                  [](TBitmap& back, FrameDamage&, const FramePictures&) {
                    back.Canvas()->FillRect(Rect(0, 0, 1, 1));
                  }},
        WholeCase{"BackBufferResized", [](TBitmap& back, FrameDamage&,
                                          const FramePictures&) { back.SetWidth(FrameWidth); }},
        WholeCase{"BrushChanged",
                  [](TBitmap& back, FrameDamage&, const FramePictures&) {
                    back.Canvas()->Brush.Color = RGB(1, 2, 3);
                  }},
        WholeCase{"TileSheetDrawnOn",
                  [](TBitmap&, FrameDamage&, const FramePictures& p) {
                    p.ImBit->Canvas()->FillRect(Rect(0, 0, 1, 1));
                  }},
        WholeCase{"BorderPictureDrawnOnThroughItsBitmap",
                  [](TBitmap&, FrameDamage&, const FramePictures& p) {
                    p.Im_V->Picture()->Canvas()->FillRect(Rect(0, 0, 1, 1));
                  }},
        WholeCase{"BannerGivenANewPicture",
                  [](TBitmap&, FrameDamage&, const FramePictures& p) {
                    p.Im_N->SetPicture(std::make_unique<TBitmap>(313, 66));
                  }},
        WholeCase{"BannerControlWidened",
                  [](TBitmap&, FrameDamage&, const FramePictures& p) { p.Im_W->SetWidth(183); }},
        WholeCase{"FullFramesAsked", [](TBitmap&, FrameDamage& damage,
                                        const FramePictures&) { damage.FullFrames = true; }}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(FrameDamageTest, AnotherScreenGetsTheWholeFrame) {
  TBitmap other(FrameWidth, FrameHeight);
  damage_.Begin(RecordFrame(pictures_.Frame(), back_, other.Canvas()), back_);
  EXPECT_EQ(std::vector<TRect>(damage_.Rects().begin(), damage_.Rects().end()),
            std::vector<TRect>{Whole});
}

// However many squares change, the rectangles stay within the most kept apart, never overlap,
// and hold every square.
TEST_F(FrameDamageTest, ManyChangesStayFewDisjointAndCoverEverySquare) {
  std::mt19937 random(11);
  for (int round = 0; round < 20; ++round) {
    std::vector<TRect> squares;
    for (int i = 0; i < SparkleCount; ++i) {
      squares.push_back(Rect(Sparkles[i].X, Sparkles[i].Y, Sparkles[i].X + 7, Sparkles[i].Y + 7));
      Place(i, 16 + static_cast<int>(random() % 766), 16 + static_cast<int>(random() % 566),
            static_cast<int>(random() % 8));
      squares.push_back(Rect(Sparkles[i].X, Sparkles[i].Y, Sparkles[i].X + 7, Sparkles[i].Y + 7));
    }
    const std::vector<TRect> rects = Tick();
    ASSERT_LE(rects.size(), MaxRects);
    for (std::size_t a = 0; a < rects.size(); ++a)
      for (std::size_t b = a + 1; b < rects.size(); ++b)
        ASSERT_TRUE(Intersect(rects[a], rects[b]).IsEmpty()) << "round " << round;
    for (const TRect& square : squares) {
      // A square may be split across neighbours: count its pixels that some rectangle holds.
      long held = 0;
      for (const TRect& r : rects) {
        const TRect part = Intersect(square, r);
        held += part.IsEmpty() ? 0 : part.Width() * part.Height();
      }
      ASSERT_EQ(held, 49) << "round " << round << ", square at " << square.Left << ","
                          << square.Top;
    }
  }
}

}  // namespace
