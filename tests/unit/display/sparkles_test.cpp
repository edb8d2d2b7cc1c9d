// SPDX-License-Identifier: MIT
#include "display/sparkles.h"

#include <gtest/gtest.h>

#include <set>

#include "display/random.h"

namespace {

// Tests sparkles at three levels: the pace of one sparkle, the pixels a sprite frame leaves on a
// bitmap, and the seeding of the shared Sparkles array. The pace tests call AdvanceSparkle by hand
// and watch Phase climb by 52 until it passes Threshold. The drawing tests build a small sheet and
// count changed pixels on a patterned target. Sparkles and the random generator are global, so
// tests that depend on them set them first.
constexpr TColor Aqua = RGB(0, 255, 255);

// Ticks until the sprite frame changes, for a sparkle starting a frame with Phase 0.
int TicksPerFrame(std::int32_t threshold) {
  // Value-initialised, so Phase is 0. Starting at frame 2 keeps clear of the wrap after frame 7,
  // which would begin a new life with a new Threshold.
  Sparkle s{};
  s.Threshold = threshold;
  s.Frame = 2;
  int ticks = 0;
  while (s.Frame == 2) {
    AdvanceSparkle(s);
    ++ticks;
  }
  return ticks;
}

// A threshold and the ticks one frame must last at it, which is Threshold / 52 + 1: 51 gives 1,
// because 52 > 51, while 52 gives 2, because 52 is not above 52 and 104 is.
struct PaceCase {
  std::int32_t Threshold;
  int Ticks;
};

class SparklePace : public testing::TestWithParam<PaceCase> {};

TEST_P(SparklePace, FrameChangesAfterTheFirstTickWhosePhaseExceedsTheThreshold) {
  EXPECT_EQ(TicksPerFrame(GetParam().Threshold), GetParam().Ticks);
}

// Each row of the timing table at both ends, and the edge cases 51, 52 and 389.
INSTANTIATE_TEST_SUITE_P(Timing, SparklePace,
                         testing::Values(PaceCase{40, 1}, PaceCase{51, 1}, PaceCase{52, 2},
                                         PaceCase{103, 2}, PaceCase{104, 3}, PaceCase{155, 3},
                                         PaceCase{156, 4}, PaceCase{207, 4}, PaceCase{208, 5},
                                         PaceCase{259, 5}, PaceCase{260, 6}, PaceCase{311, 6},
                                         PaceCase{312, 7}, PaceCase{363, 7}, PaceCase{364, 8},
                                         PaceCase{389, 8}));

TEST(SparkleLife, LastsEightFramesOfItsPaceThenMovesWithANewPace) {
  SeedRandom(7);
  for (std::int32_t threshold : {40, 52, 104, 156, 208, 260, 312, 389}) {
    Sparkle s{};
    s.X = 5000;  // no place a new life can get
    s.Threshold = threshold;
    // Ticks per frame by integer division: 104 gives 3, so the whole life of eight frames takes 24
    // ticks.
    const int n = threshold / 52 + 1;
    int ticks = 0;
    while (s.X == 5000) {
      AdvanceSparkle(s);
      ++ticks;
      // Bounds the loop: a sparkle that never moved would otherwise keep it running for ever.
      ASSERT_LE(ticks, 8 * n);
    }
    EXPECT_EQ(ticks, 8 * n) << threshold;
    EXPECT_EQ(s.Frame, 0);
    EXPECT_EQ(s.Phase, 0);
    EXPECT_GE(s.Threshold, 40);
    EXPECT_LE(s.Threshold, 389);
  }
}

TEST(SparkleLife, ThresholdOf389ClimbsThroughEightPhases) {
  Sparkle s{};
  s.Threshold = 389;
  for (int phase : {52, 104, 156, 208, 260, 312, 364}) {
    AdvanceSparkle(s);
    EXPECT_EQ(s.Phase, phase);
    EXPECT_EQ(s.Frame, 0);
  }
  // The phase restarts at 0 rather than keeping the excess of 27, so each frame at one threshold
  // lasts equally long.
  AdvanceSparkle(s);  // 416 > 389
  EXPECT_EQ(s.Phase, 0);
  EXPECT_EQ(s.Frame, 1);
}

TEST(SparkleLife, SeededAtFrameSevenShowsFrameZeroElsewhereAfterItsFrame) {
  SeedRandom(11);
  Sparkle s{};
  s.X = 100;
  s.Y = 100;
  s.Frame = 7;
  s.Threshold = 60;  // two ticks a frame
  AdvanceSparkle(s);
  EXPECT_EQ(s.Frame, 7);
  EXPECT_EQ(s.X, 100);
  AdvanceSparkle(s);
  EXPECT_EQ(s.Frame, 0);
  // Either coordinate may be drawn the same again, so a change in one of them is enough.
  EXPECT_TRUE(s.X != 100 || s.Y != 100);
}

// A small sheet laid out as the artwork is: images on black above masks on white. Frames 0 to 6
// light their centre, frame 3 also its left edge and bottom-right corner; frame 7 is blank.
class SparkleDrawing : public testing::Test {
 protected:
  // Eight cells of 7 x 7 side by side make the sheet 56 wide. Images fill rows 0 to 6 and masks
  // rows 7 to 13, as FillRect leaves out the right and bottom edges.
  void SetUp() override {
    sheet_.SetWidth(56);
    sheet_.SetHeight(14);
    sheet_.Canvas()->Brush.Color = clBlack;
    sheet_.Canvas()->FillRect(Rect(0, 0, 56, 7));
    sheet_.Canvas()->Brush.Color = clWhite;
    sheet_.Canvas()->FillRect(Rect(0, 7, 56, 14));
    for (int j = 0; j < 7; ++j) Light(j, 3, 3);
    Light(3, 0, 3);  // frame 3 reaches the cell's left edge
    Light(3, 6, 6);  // and its bottom-right corner
    target_.SetWidth(800);
    target_.SetHeight(600);
    for (int y = 0; y < 600; ++y)
      for (int x = 0; x < 800; ++x) target_.ScanLine(y)[x] = RGB(x % 256, y % 256, 0x40);
    for (int j = 0; j < SpriteFrameCount; ++j)
      InitSpriteFrame(frames_[j], sheet_.Canvas(), 7 * j, 0, 7 * j, 7, 7, 7);
  }

  // A lit pixel needs both halves: the black mask clears the target, then OR puts the colour in.
  // With a white mask the target's red would survive, so (203, 103) would come out as RGB(203,
  // 255, 255).
  void Light(int frame, int x, int y) {
    sheet_.ScanLine(y)[7 * frame + x] = Aqua;
    sheet_.ScanLine(7 + y)[7 * frame + x] = clBlack;
  }

  // Must stay the same formula as the fill in SetUp. Its blue is fixed at 0x40, so a pixel turned
  // Aqua differs from it at every position.
  TColor Original(int x, int y) const { return RGB(x % 256, y % 256, 0x40); }

  // Pixels of the target that differ from the original pattern.
  int Changed() const {
    int n = 0;
    for (int y = 0; y < 600; ++y)
      for (int x = 0; x < 800; ++x) n += target_.Pixel(x, y) != Original(x, y);
    return n;
  }

  TBitmap sheet_;
  TBitmap target_;
  SpriteFrame frames_[SpriteFrameCount];
};

TEST_F(SparkleDrawing, ShapePixelsTurnAquaAndNothingElseChanges) {
  DrawSparkleFrame(frames_[3], target_.Canvas(), 200, 100);
  EXPECT_EQ(target_.Pixel(203, 103), Aqua);
  EXPECT_EQ(target_.Pixel(200, 103), Aqua);
  EXPECT_EQ(target_.Pixel(206, 106), Aqua);
  EXPECT_EQ(Changed(), 3);
  EXPECT_EQ(target_.Canvas()->CopyMode, cmSrcPaint);  // left at OR for the next sparkle
}

TEST_F(SparkleDrawing, BlankFrameChangesNoPixel) {
  DrawSparkleFrame(frames_[7], target_.Canvas(), 300, 300);
  EXPECT_EQ(Changed(), 0);
}

TEST_F(SparkleDrawing, ReachesIntoTheCornerOfTheBorder) {
  // 781 and 581 are the largest coordinates seeding may give; the cell still ends inside the 800 x
  // 600 target, so no part is cut off.
  DrawSparkleFrame(frames_[3], target_.Canvas(), 781, 581);
  EXPECT_EQ(target_.Pixel(787, 587), Aqua);  // x 781..787, y 581..587
  EXPECT_EQ(target_.Pixel(784, 584), Aqua);
  EXPECT_EQ(Changed(), 3);
}

TEST_F(SparkleDrawing, HigherIndexIsDrawnLastAndLetsTheOtherShowThroughItsWhiteMask) {
  Sparkles = {};
  // Threshold 389 lets a single tick raise Phase to 52 without changing the frame.
  Sparkles[0] = Sparkle{400, 300, 3, 0, 389, {}};
  Sparkles[1] = Sparkle{397, 300, 0, 0, 389, {}};  // its centre lands on sparkle 0's left pixel
  for (Sparkle& s : Sparkles)
    for (int j = 0; j < SpriteFrameCount; ++j) s.Frames[j] = frames_[j];
  // The remaining sparkles show the blank frame 7, so they add nothing to the count of changed
  // pixels.
  for (int i = 2; i < SparkleCount; ++i) Sparkles[i] = Sparkle{16, 16, 7, 0, 389, {}};
  for (int i = 2; i < SparkleCount; ++i)
    for (int j = 0; j < SpriteFrameCount; ++j) Sparkles[i].Frames[j] = frames_[j];
  SparkleImages images;
  for (int i = 0; i < SparkleCount; ++i) images[i] = ImageOf(Sparkles[i]);
  DrawSparkles(*target_.Canvas(), images, true);
  EXPECT_EQ(target_.Pixel(403, 303), Aqua);  // sparkle 0 shows where sparkle 1's mask is white
  EXPECT_EQ(target_.Pixel(400, 303), Aqua);
  EXPECT_EQ(target_.Pixel(406, 306), Aqua);
  // Three, not four: the centre of sparkle 1, 397 + 3, falls on the pixel at x 400 that sparkle 0
  // lights too.
  EXPECT_EQ(Changed(), 3);
  EXPECT_EQ(Sparkles[0].Phase, 52);  // each drawn sparkle advanced once
  EXPECT_EQ(Sparkles[99].Phase, 52);
}

TEST(SparkleSeeding, FillsEveryRangeAndPointsEveryFrameIntoTheSheet) {
  TBitmap sheet(56, 14);
  std::set<int> xs, ys, frames, thresholds;
  // The seeds are fixed, so the checks on spread below give the same result on every run.
  for (std::uint32_t seed = 1; seed <= 40; ++seed) {
    SeedRandom(seed);
    SeedSparkles(sheet.Canvas());
    for (const Sparkle& s : Sparkles) {
      ASSERT_GE(s.X, 16);
      ASSERT_LE(s.X, 781);
      ASSERT_GE(s.Y, 16);
      ASSERT_LE(s.Y, 581);
      ASSERT_GE(s.Frame, 0);
      ASSERT_LE(s.Frame, 7);
      ASSERT_GE(s.Threshold, 40);
      ASSERT_LE(s.Threshold, 389);
      ASSERT_EQ(s.Phase, 0);
      xs.insert(s.X);
      ys.insert(s.Y);
      frames.insert(s.Frame);
      thresholds.insert(s.Threshold);
      for (int j = 0; j < SpriteFrameCount; ++j) {
        const SpriteFrame& f = s.Frames[j];
        ASSERT_EQ(f.SourceCanvas, sheet.Canvas());
        ASSERT_EQ(f.ImageX, 7 * j);
        ASSERT_EQ(f.ImageY, 0);
        ASSERT_EQ(f.MaskX, 7 * j);
        ASSERT_EQ(f.MaskY, 7);
        ASSERT_EQ(f.Width, 7);
        ASSERT_EQ(f.Height, 7);
      }
    }
  }
  // 4,000 draws spread over the whole of each range.
  EXPECT_EQ(frames.size(), 8u);
  EXPECT_EQ(*xs.begin(), 16);
  EXPECT_EQ(*xs.rbegin(), 781);
  EXPECT_GT(xs.size(), 700u);
  EXPECT_GT(ys.size(), 530u);
  EXPECT_EQ(*thresholds.begin(), 40);
  EXPECT_EQ(*thresholds.rbegin(), 389);
  // 40 to 389 holds 350 values, so every possible threshold must have turned up.
  EXPECT_EQ(thresholds.size(), 350u);
}

TEST(SparkleSeeding, DrawsFourValuesPerSparkleInOrder) {
  TBitmap sheet(56, 14);
  SeedRandom(99);
  SeedSparkles(sheet.Canvas());
  // The same seed replays the same sequence, so an extra, missing or reordered draw in
  // SeedSparkles shifts the values compared below.
  SeedRandom(99);
  for (const Sparkle& s : Sparkles) {
    EXPECT_EQ(s.X, RandomBelow(766) + 16);
    EXPECT_EQ(s.Y, RandomBelow(566) + 16);
    EXPECT_EQ(s.Frame, RandomBelow(8));
    EXPECT_EQ(s.Threshold, RandomBelow(350) + 40);
  }
}

TEST(RandomBelow, StaysInRangeAndGivesZeroForZero) {
  SeedRandom(3);
  EXPECT_EQ(RandomBelow(0), 0);
  EXPECT_EQ(RandomBelow(1), 0);
  int counts[4] = {};
  for (int i = 0; i < 40000; ++i) ++counts[RandomBelow(4)];
  // Four equally likely values over 40,000 draws average 10,000 each, with a standard deviation of
  // about 87, so 600 leaves wide room for chance.
  for (int count : counts) EXPECT_NEAR(count, 10000, 600);
}

}  // namespace
