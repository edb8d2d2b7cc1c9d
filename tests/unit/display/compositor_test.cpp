// SPDX-License-Identifier: MIT
#include "display/compositor.h"

#include <gtest/gtest.h>

#include "puzzle/board.h"

namespace {

// Every pixel of a test picture says which picture it is and where in it it lies, so a pixel of
// the frame tells exactly what was drawn there.
TColor Mark(int picture, int x, int y) {
  return static_cast<TColor>(picture << 17 | x << 7 | y);
}

enum PictureId { V = 1, G, Bit, R, W, U, N };

class CompositorTest : public testing::Test {
 protected:
  void SetUp() override {
    pictures_ = {Make(V, 16, 64),  Make(G, 64, 16),  Make(Bit, 120, 20), Make(R, 594, 31),
                 Make(W, 181, 21), Make(U, 605, 23), Make(N, 313, 66)};
    frame_.SetWidth(FrameWidth);
    frame_.SetHeight(FrameHeight);
    frame_.Canvas()->Brush.Color = clBlack;
    CurrentLevel = 2;
    // Every code on the board, in a pattern that puts each code in many places.
    for (int row = 0; row < BoardRows; ++row)
      for (int col = 0; col < BoardCols; ++col)
        LevelBoards[CurrentLevel][row][col] = (row * BoardCols + col) % 6;
  }

  TImage* Make(int id, int w, int h) {
    auto image = std::make_unique<TImage>(nullptr);
    image->SetBounds(0, 0, w, h);
    auto picture = std::make_unique<TBitmap>(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) picture->ScanLine(y)[x] = Mark(id, x, y);
    image->SetPicture(std::move(picture));
    images_.push_back(std::move(image));
    return images_.back().get();
  }

  TColor At(int x, int y) { return frame_.Pixel(x, y); }

  std::vector<std::unique_ptr<TImage>> images_;
  FramePictures pictures_{};
  TBitmap frame_;
};

TEST_F(CompositorTest, VerticalBorderRepeatsEvery64RowsAndIsCutAtTheBottom) {
  ComposeScene(frame_, pictures_);
  for (int y = 16; y < 584; ++y) {
    for (int dx = 0; dx < 16; ++dx) {
      ASSERT_EQ(At(dx, y), Mark(V, dx, y % 64)) << dx << "," << y;
      ASSERT_EQ(At(784 + dx, y), Mark(V, dx, y % 64)) << dx << "," << y;
    }
  }
  // Rows 576 to 583 are the top eight rows of the tenth piece.
  EXPECT_EQ(At(5, 576), Mark(V, 5, 0));
  EXPECT_EQ(At(790, 583), Mark(V, 6, 7));
}

TEST_F(CompositorTest, HorizontalBorderRepeatsEvery64ColumnsAndCoversTheCorners) {
  ComposeScene(frame_, pictures_);
  for (int x = 0; x < FrameWidth; ++x) {
    for (int dy = 0; dy < 16; ++dy) {
      ASSERT_EQ(At(x, dy), Mark(G, x % 64, dy)) << x << "," << dy;
      // The web address banner covers the top two rows of the bottom border at x 310..490.
      if (x >= 310 && x < 491 && dy < 2) continue;
      ASSERT_EQ(At(x, 584 + dy), Mark(G, x % 64, dy)) << x << "," << dy;
    }
  }
  // Columns 768 to 799 show the left 32 columns of the piece.
  EXPECT_EQ(At(799, 0), Mark(G, 31, 0));
  EXPECT_EQ(At(768, 599), Mark(G, 0, 15));
}

TEST_F(CompositorTest, EverySquareShowsItsTileAtItsOrigin) {
  ComposeScene(frame_, pictures_);
  // The sheet's left edge for codes 0..5: goal and box-on-goal are swapped in the sheet.
  const int sheetLeft[] = {0, 20, 40, 80, 60, 100};
  for (int row = 0; row < BoardRows; ++row) {
    for (int col = 0; col < BoardCols; ++col) {
      const int left = sheetLeft[LevelBoards[CurrentLevel][row][col]];
      const int x0 = 160 + 20 * col;
      const int y0 = 80 + 20 * row;
      for (int dy = 0; dy < 20; ++dy) {
        if (row == 0 && dy < 2 && x0 + 19 >= 244 && x0 < 557) continue;  // under the title
        for (int dx = 0; dx < 20; ++dx)
          ASSERT_EQ(At(x0 + dx, y0 + dy), Mark(Bit, left + dx, dy))
              << "square " << col << "," << row << " pixel " << dx << "," << dy;
      }
    }
  }
}

TEST_F(CompositorTest, CellOriginIsTheTopLeftPixelOfASquare) {
  int x = 0;
  int y = 0;
  CellOrigin(0, 0, x, y);
  EXPECT_EQ(x, 160);
  EXPECT_EQ(y, 80);
  CellOrigin(23, 18, x, y);
  EXPECT_EQ(x, 620);
  EXPECT_EQ(y, 440);
}

struct BannerCase {
  PictureId Id;
  int Left;
  int Top;
  int Width;
  int Height;
  int LeftNeighbour;  // what shows just left of it: 0 for black
};

class BannerTest : public CompositorTest, public testing::WithParamInterface<BannerCase> {};

// Each banner at x = 400 - width / 2: the part no later drawing covers shows it in place.
TEST_P(BannerTest, StandsCentredAtItsRow) {
  ComposeScene(frame_, pictures_);
  const BannerCase& c = GetParam();
  EXPECT_EQ(At(c.Left, c.Top), Mark(c.Id, 0, 0));
  EXPECT_EQ(At(c.Left + c.Width - 1, c.Top + 1), Mark(c.Id, c.Width - 1, 1));
  EXPECT_EQ(At(c.Left - 1, c.Top + 1) >> 17, static_cast<TColor>(c.LeftNeighbour));
}

INSTANTIATE_TEST_SUITE_P(Banners, BannerTest,
                         testing::Values(BannerCase{R, 103, 540, 594, 31, 0},
                                         BannerCase{W, 310, 565, 181, 21, R},
                                         BannerCase{U, 98, 460, 605, 23, 0},
                                         BannerCase{N, 244, 16, 313, 66, 0}));

TEST_F(CompositorTest, LaterBannersCoverEarlierDrawingWhereTheyOverlap) {
  ComposeScene(frame_, pictures_);
  // Im_W over the bottom six rows of Im_R and the top two rows of the bottom border.
  EXPECT_EQ(At(310, 565), Mark(W, 0, 0));
  EXPECT_EQ(At(490, 570), Mark(W, 180, 5));
  EXPECT_EQ(At(309, 570), Mark(R, 206, 30));  // beside it the credit line shows
  EXPECT_EQ(At(400, 585), Mark(W, 90, 20));
  EXPECT_EQ(At(400, 586), Mark(G, 400 % 64, 2));
  // The title's bottom two rows over the top of board row 0.
  EXPECT_EQ(At(244, 81), Mark(N, 0, 65));
  EXPECT_EQ(At(556, 80), Mark(N, 312, 64));
  EXPECT_EQ(At(244, 82) >> 17, static_cast<TColor>(Bit));
  // Everything between the border and the board that nothing draws stays black.
  EXPECT_EQ(At(100, 300), clBlack);
  EXPECT_EQ(At(700, 500), clBlack);
}

TEST_F(CompositorTest, AFloorBoardDrawsFloorTilesOverBlackAndResetsTheCopyMode) {
  LevelBoards[CurrentLevel] = Board{};
  frame_.Canvas()->CopyMode = cmSrcPaint;  // as the sparkles leave it
  ComposeScene(frame_, pictures_);
  EXPECT_EQ(frame_.Canvas()->CopyMode, cmSrcCopy);
  EXPECT_EQ(At(160, 100), Mark(Bit, 0, 0));
  EXPECT_EQ(At(639, 459), Mark(Bit, 19, 19));
}

TEST_F(CompositorTest, EachFrameStartsFromScratch) {
  ComposeScene(frame_, pictures_);
  frame_.ScanLine(300)[100] = 0xFFFFFF;  // a stray pixel between border and board
  frame_.ScanLine(200)[300] = 0xFFFFFF;  // and one on the board
  ComposeScene(frame_, pictures_);
  EXPECT_EQ(At(100, 300), clBlack);
  EXPECT_EQ(At(300, 200) >> 17, static_cast<TColor>(Bit));
}

}  // namespace
