// What a tick composes again: the squares that changed since the frame on the screen, or the
// whole frame after anything else. The frames these rectangles give are held to the full recipe
// by the whole-program differential test; here the rectangles themselves.
#include "display/frame_damage.h"

#include <gtest/gtest.h>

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

  // A tick's bookkeeping, without the composing between.
  std::vector<TRect> Tick() {
    damage_.Begin(back_, *screen_.Canvas());
    damage_.Present(back_, *screen_.Canvas());
    return {damage_.Rects().begin(), damage_.Rects().end()};
  }

  static void Place(int i, int x, int y, int frame) {
    Sparkles[i].X = x;
    Sparkles[i].Y = y;
    Sparkles[i].Frame = frame;
  }

  TBitmap sheet_{56, 14};
  TBitmap back_{FrameWidth, FrameHeight};
  TBitmap screen_{FrameWidth, FrameHeight};
  FrameDamage damage_;
};

TEST_F(FrameDamageTest, TheFirstFrameIsWholeAndAnUnchangedOneIsNothing) {
  FrameDamage fresh;
  fresh.Begin(back_, *screen_.Canvas());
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

struct WholeCase {
  const char* Name;
  void (*Change)(TBitmap& back, FrameDamage& damage);
};

void PrintTo(const WholeCase& c, std::ostream* os) {
  *os << c.Name;
}

class WholeFrame : public FrameDamageTest, public testing::WithParamInterface<WholeCase> {};

TEST_P(WholeFrame, AfterAnythingButTheBoardAndTheSparkles) {
  GetParam().Change(back_, damage_);
  EXPECT_EQ(Tick(), std::vector<TRect>{Whole});
  damage_.FullFrames = false;
  EXPECT_TRUE(Tick().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Changes, WholeFrame,
    testing::Values(WholeCase{"AnotherLevel", [](TBitmap&, FrameDamage&) { CurrentLevel = 2; }},
                    WholeCase{"BackBufferDrawnOn",
                              [](TBitmap& back, FrameDamage&) {
                                back.Canvas()->FillRect(Rect(0, 0, 1, 1));
                              }},
                    WholeCase{"BackBufferResized",
                              [](TBitmap& back, FrameDamage&) { back.SetWidth(FrameWidth); }},
                    WholeCase{"FullFramesAsked",
                              [](TBitmap&, FrameDamage& damage) { damage.FullFrames = true; }}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(FrameDamageTest, AnotherScreenGetsTheWholeFrame) {
  TBitmap other(FrameWidth, FrameHeight);
  damage_.Begin(back_, *other.Canvas());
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
    ASSERT_LE(rects.size(), FrameDamage::MaxRects);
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
