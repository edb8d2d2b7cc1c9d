// SPDX-License-Identifier: MIT
#include "platform/graphics.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

// A bitmap filled with one colour.
std::unique_ptr<TBitmap> Filled(int w, int h, TColor color) {
  auto bitmap = std::make_unique<TBitmap>(w, h);
  bitmap->Canvas()->Brush.Color = color;
  bitmap->Canvas()->FillRect(Rect(0, 0, w, h));
  return bitmap;
}

// Counts the pixels of `bitmap` that have `color`.
int CountColor(const TBitmap& bitmap, TColor color) {
  int n = 0;
  for (int y = 0; y < bitmap.Height(); ++y)
    for (int x = 0; x < bitmap.Width(); ++x) n += bitmap.Pixel(x, y) == color;
  return n;
}

struct CopyModeCase {
  TCopyMode Mode;
  TColor Destination;
  TColor Source;
  TColor Result;
};

class CopyModeTest : public testing::TestWithParam<CopyModeCase> {};

TEST_P(CopyModeTest, CombinesEveryPixelBitwise) {
  const CopyModeCase& c = GetParam();
  auto dest = Filled(5, 3, c.Destination);
  auto src = Filled(5, 3, c.Source);
  dest->Canvas()->CopyMode = c.Mode;
  dest->Canvas()->CopyRect(Rect(0, 0, 5, 3), *src->Canvas(), Rect(0, 0, 5, 3));
  EXPECT_EQ(CountColor(*dest, c.Result), 15);
  // Draw combines under the same mode.
  auto again = Filled(5, 3, c.Destination);
  again->Canvas()->CopyMode = c.Mode;
  again->Canvas()->Draw(0, 0, *src);
  EXPECT_EQ(CountColor(*again, c.Result), 15);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, CopyModeTest,
    testing::Values(CopyModeCase{cmSrcCopy, 0x123456, 0xA0B0C0, 0xA0B0C0},
                    CopyModeCase{cmSrcAnd, 0x12F0FF, 0xFF0F0F, 0x12000F},
                    CopyModeCase{cmSrcAnd, 0x808080, clWhite, 0x808080},  // white mask keeps
                    CopyModeCase{cmSrcAnd, 0x808080, clBlack, clBlack},   // black mask clears
                    CopyModeCase{cmSrcPaint, 0x120000, 0x00FF01, 0x12FF01},
                    CopyModeCase{cmSrcPaint, 0x808080, clBlack, 0x808080}));

TEST(CopyMode, StaysUntilSetAgainAndFillIgnoresIt) {
  auto dest = Filled(2, 1, 0x0000FF);
  auto src = Filled(2, 1, 0x00FF00);
  TCanvas& canvas = *dest->Canvas();
  canvas.CopyMode = cmSrcPaint;
  canvas.Draw(0, 0, *src);
  canvas.Brush.Color = 0x110000;
  canvas.FillRect(Rect(1, 0, 2, 1));  // a fill sets the brush colour whatever the mode
  EXPECT_EQ(canvas.CopyMode, cmSrcPaint);
  EXPECT_EQ(dest->Pixel(0, 0), 0x00FFFFu);
  EXPECT_EQ(dest->Pixel(1, 0), 0x110000u);
}

struct ClipCase {
  const char* Name;
  int X;
  int Y;
  int Inside;  // pixels of the 4 x 3 picture that land on the 10 x 8 bitmap
};

class ClipTest : public testing::TestWithParam<ClipCase> {};

TEST_P(ClipTest, DrawAndCopyAreCutOffAtTheEdges) {
  const ClipCase& c = GetParam();
  auto picture = Filled(4, 3, 0xABCDEF);
  auto drawn = Filled(10, 8, clBlack);
  drawn->Canvas()->Draw(c.X, c.Y, *picture);
  EXPECT_EQ(CountColor(*drawn, 0xABCDEF), c.Inside);
  auto copied = Filled(10, 8, clBlack);
  copied->Canvas()->CopyRect(Rect(c.X, c.Y, c.X + 4, c.Y + 3), *picture->Canvas(),
                             Rect(0, 0, 4, 3));
  EXPECT_EQ(CountColor(*copied, 0xABCDEF), c.Inside);
}

INSTANTIATE_TEST_SUITE_P(Edges, ClipTest,
                         testing::Values(ClipCase{"Inside", 3, 2, 12}, ClipCase{"Left", -1, 2, 9},
                                         ClipCase{"Top", 3, -2, 4}, ClipCase{"Right", 8, 2, 6},
                                         ClipCase{"Bottom", 3, 7, 4},
                                         ClipCase{"TopLeftCorner", -3, -2, 1},
                                         ClipCase{"BottomRightCorner", 9, 7, 1},
                                         ClipCase{"FarOutside", -10, 20, 0}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(Clip, CutOffPartKeepsThePictureInPlace) {
  // A picture whose columns differ: the part that shows is the part that lies on the bitmap.
  TBitmap picture(4, 1);
  for (int x = 0; x < 4; ++x) picture.ScanLine(0)[x] = 0x10 * (x + 1);
  auto dest = Filled(3, 1, clBlack);
  dest->Canvas()->Draw(-2, 0, picture);
  EXPECT_EQ(dest->Pixel(0, 0), 0x30u);
  EXPECT_EQ(dest->Pixel(1, 0), 0x40u);
  EXPECT_EQ(dest->Pixel(2, 0), clBlack);
}

TEST(CopyRect, CopiesTheNamedSourceRectangle) {
  TBitmap sheet(6, 2);
  for (int x = 0; x < 6; ++x) sheet.ScanLine(1)[x] = 0x100 + x;
  auto dest = Filled(4, 4, clBlack);
  dest->Canvas()->CopyRect(Rect(1, 1, 3, 2), *sheet.Canvas(), Rect(3, 1, 5, 2));
  EXPECT_EQ(dest->Pixel(1, 1), 0x103u);
  EXPECT_EQ(dest->Pixel(2, 1), 0x104u);
  EXPECT_EQ(CountColor(*dest, clBlack), 14);
}

TEST(PatternBrush, RepeatsFromTheTopLeftEvery14Pixels) {
  TBitmap tile(14, 14);
  for (int y = 0; y < 14; ++y)
    for (int x = 0; x < 14; ++x) tile.ScanLine(y)[x] = static_cast<TColor>(y * 14 + x);
  TBitmap background(50, 31);
  background.Canvas()->Brush.Bitmap = &tile;
  background.Canvas()->FillRect(Rect(0, 0, 50, 31));
  for (int y = 0; y < 31; ++y)
    for (int x = 0; x < 50; ++x)
      ASSERT_EQ(background.Pixel(x, y), tile.Pixel(x % 14, y % 14)) << x << "," << y;
}

TEST(PatternBrush, PartialFillStillFollowsTheCanvasGrid) {
  TBitmap tile(14, 14);
  tile.ScanLine(0)[0] = 0xFF;
  TBitmap background(40, 40);
  background.Canvas()->Brush.Bitmap = &tile;
  background.Canvas()->FillRect(Rect(10, 10, 40, 40));
  EXPECT_EQ(background.Pixel(14, 14), 0xFFu);
  EXPECT_EQ(background.Pixel(28, 28), 0xFFu);
  EXPECT_EQ(background.Pixel(0, 0), clBlack);  // outside the rectangle
  background.Canvas()->Brush.Bitmap = nullptr;
  background.Canvas()->Brush.Color = 0x42;
  background.Canvas()->FillRect(Rect(0, 0, 1, 1));
  EXPECT_EQ(background.Pixel(0, 0), 0x42u);  // back to the colour once the pattern is gone
}

TEST(Bitmap, StartsEmptyAndResizesKeepingWhatStaysInside) {
  TBitmap bitmap;
  EXPECT_EQ(bitmap.Width(), 0);
  EXPECT_EQ(bitmap.Height(), 0);
  bitmap.Canvas()->FillRect(Rect(0, 0, 10, 10));  // nothing to draw on, nothing happens
  bitmap.SetWidth(3);
  bitmap.SetHeight(2);
  bitmap.ScanLine(1)[2] = 0x77;
  bitmap.SetWidth(5);
  EXPECT_EQ(bitmap.Pixel(2, 1), 0x77u);
  EXPECT_EQ(bitmap.Pixel(4, 1), clBlack);
}

// Screen-sized pixels come from a different allocation than a tile's; a bitmap that grows from
// one to the other and back keeps what stays inside either way, and the large block starts on
// the 2 MiB boundary that huge pages need.
TEST(Bitmap, ResizesBetweenSmallAndScreenSizedKeepingItsPixels) {
  TBitmap bitmap(20, 20);
  bitmap.ScanLine(19)[19] = 0x123456;
  bitmap.SetWidth(1024);
  bitmap.SetHeight(768);
  EXPECT_EQ(bitmap.Pixel(19, 19), 0x123456u);
  EXPECT_EQ(bitmap.Pixel(1023, 767), clBlack);
  bitmap.ScanLine(767)[1023] = 0x654321;
  bitmap.SetHeight(20);
  bitmap.SetWidth(20);
  EXPECT_EQ(bitmap.Pixel(19, 19), 0x123456u);
  bitmap.SetWidth(1024);
  bitmap.SetHeight(768);
  EXPECT_EQ(bitmap.Pixel(1023, 767), clBlack);
}

}  // namespace

// Every pixel of a test pattern differs from its neighbours and from black and white.
std::unique_ptr<TBitmap> Pattern(int w, int h, int salt) {
  auto bitmap = std::make_unique<TBitmap>(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      bitmap->ScanLine(y)[x] =
          static_cast<TColor>((x * 7 + y * 131 + salt * 977) & 0xFFFFFF) | 0x10;
  return bitmap;
}

struct ClipOp {
  const char* Name;
  void (*Draw)(TCanvas& canvas, TBitmap& picture);
};

void PrintTo(const ClipOp& op, std::ostream* os) {
  *os << op.Name;
}

class ClipRegionTest : public testing::TestWithParam<ClipOp> {};

// Inside the clip a draw gives exactly the pixels it gives unclipped; outside, none changes.
TEST_P(ClipRegionTest, DrawsLandOnlyInsideTheClipAndThereAsUnclipped) {
  auto picture = Pattern(30, 20, 1);
  auto unclipped = Pattern(40, 30, 2);
  auto clipped = Pattern(40, 30, 2);
  auto before = Pattern(40, 30, 2);
  // Two apart, one overlapping the second, one off the canvas, one empty.
  const TRect rects[] = {Rect(1, 1, 6, 4), Rect(10, 8, 30, 12), Rect(25, 10, 33, 25),
                         Rect(38, 28, 50, 40), Rect(5, 5, 5, 9)};
  TClipRegion clip;
  clip.Assign(rects);
  clipped->Canvas()->SetClip(clip);
  GetParam().Draw(*unclipped->Canvas(), *picture);
  GetParam().Draw(*clipped->Canvas(), *picture);
  clipped->Canvas()->ClearClip();
  int inside = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) {
      bool in = false;
      for (const TRect& r : rects) in |= x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
      inside += in;
      const TColor expected = in ? unclipped->Pixel(x, y) : before->Pixel(x, y);
      ASSERT_EQ(clipped->Pixel(x, y), expected) << x << "," << y << (in ? " inside" : " outside");
    }
  EXPECT_GT(inside, 100);
}

INSTANTIATE_TEST_SUITE_P(
    Draws, ClipRegionTest,
    testing::Values(ClipOp{"Fill",
                           [](TCanvas& c, TBitmap&) {
                             c.Brush.Color = 0x336699;
                             c.FillRect(Rect(-5, -5, 35, 26));
                           }},
                    ClipOp{"PatternFill",
                           [](TCanvas& c, TBitmap& p) {
                             c.Brush.Bitmap = &p;
                             c.FillRect(Rect(0, 0, 40, 30));
                           }},
                    ClipOp{"DrawCopy", [](TCanvas& c, TBitmap& p) { c.Draw(3, 2, p); }},
                    ClipOp{"CopyRectAndThenOr",
                           [](TCanvas& c, TBitmap& p) {
                             c.CopyMode = cmSrcAnd;
                             c.CopyRect(Rect(8, 6, 36, 24), *p.Canvas(), Rect(1, 1, 29, 19));
                             c.CopyMode = cmSrcPaint;
                             c.CopyRect(Rect(8, 6, 36, 24), *p.Canvas(), Rect(2, 0, 30, 18));
                           }},
                    ClipOp{"CopyRects",
                           [](TCanvas& c, TBitmap& p) {
                             const TRect rects[] = {Rect(0, 0, 12, 10), Rect(20, 5, 30, 20)};
                             c.CopyRects(rects, *p.Canvas());
                           }}),
    [](const auto& info) { return std::string(info.param.Name); });

// A draw that meets no clip rectangle is skipped before it touches anything: the target hears
// of nothing. One that meets two is told of both pieces.
TEST(ClipRegion, ADrawOutsideEveryRectangleDoesNothing) {
  auto picture = Pattern(7, 7, 3);
  TBitmap target(100, 100);
  const TRect rects[] = {Rect(10, 10, 20, 20), Rect(60, 60, 70, 70)};
  TClipRegion clip;
  clip.Assign(rects);
  target.Canvas()->SetClip(clip);
  const std::uint64_t changes = target.Changes();
  target.Canvas()->Draw(30, 30, *picture);  // between the two, inside their bounds
  target.Canvas()->Draw(80, 5, *picture);
  EXPECT_EQ(target.Changes(), changes);
  target.Canvas()->FillRect(Rect(15, 15, 65, 65));
  EXPECT_EQ(target.Changes(), changes + 2);
}

// Past the most rectangles a region keeps apart, the last grows to hold the rest: no draw is
// lost.
TEST(ClipRegion, MoreRectanglesThanKeptApartStillLetEveryOneThrough) {
  std::vector<TRect> rects;
  for (std::size_t i = 0; i < MaxRects + 10; ++i) {
    const int x = static_cast<int>(i % 16) * 8;
    const int y = static_cast<int>(i / 16) * 8;
    rects.push_back(Rect(x, y, x + 2, y + 2));
  }
  TClipRegion clip;
  clip.Assign(rects);
  EXPECT_EQ(clip.Rects().size(), MaxRects);
  TBitmap target(128, 64);
  target.Canvas()->SetClip(clip);
  target.Canvas()->Brush.Color = clWhite;
  target.Canvas()->FillRect(Rect(0, 0, 128, 64));
  for (const TRect& r : rects)
    EXPECT_EQ(target.Pixel(r.Left, r.Top), clWhite) << r.Left << "," << r.Top;
}
