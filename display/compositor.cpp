// SPDX-License-Identifier: MIT
#include "display/compositor.h"

#include "display/sparkles.h"
#include "puzzle/board.h"

void CellOrigin(int col, int row, int& x, int& y) {
  x = 160 + TileSize * col;
  y = 80 + TileSize * row;
}

TRect TileRect(CellCode code) {
  // The sheet's order: floor, wall, box, box on goal, goal, keeper.
  static constexpr int SheetIndex[] = {0, 1, 2, 4, 3, 5};
  const int left = TileSize * SheetIndex[code];
  return TRect{left, 0, left + TileSize, TileSize};
}

namespace {

void DrawBorder(TCanvas& canvas, const FrameRecord::Whole& scene) {
  const TBitmap& vertical = *scene.Im_V.Bitmap;
  for (int y = 0; y < FrameHeight; y += vertical.Height()) {
    canvas.Draw(0, y, vertical);
    canvas.Draw(FrameWidth - vertical.Width(), y, vertical);
  }
  // Drawn after the vertical pieces, the horizontal ones cover the four corners.
  const TBitmap& horizontal = *scene.Im_G.Bitmap;
  for (int x = 0; x < FrameWidth; x += horizontal.Width()) {
    canvas.Draw(x, 0, horizontal);
    canvas.Draw(x, FrameHeight - horizontal.Height(), horizontal);
  }
}

void DrawBoard(TCanvas& canvas, TCanvas& tiles, const Board& board) {
  for (int row = 0; row < BoardRows; ++row) {
    for (int col = 0; col < BoardCols; ++col) {
      int x = 0;
      int y = 0;
      CellOrigin(col, row, x, y);
      canvas.CopyRect(TRect{x, y, x + TileSize, y + TileSize}, tiles, TileRect(board[row][col]));
    }
  }
}

// The banners and their rows, in drawing order. The order settles the overlaps: the web
// address over the credit line and the bottom border, the title over the top of the board.
struct BannerPlace {
  FramePicture FrameRecord::Whole::*Banner;
  int Top;
};
constexpr BannerPlace Banners[] = {
    {&FrameRecord::Whole::Im_R, 540},
    {&FrameRecord::Whole::Im_W, 565},
    {&FrameRecord::Whole::Im_U, 460},
    {&FrameRecord::Whole::Im_N, 16},
};

void DrawBanner(TCanvas& canvas, const FramePicture& banner, int y) {
  canvas.Draw(FrameWidth / 2 - banner.Width / 2, y, *banner.Bitmap);
}

// Everything but the sparkles.
void DrawScene(TBitmap& backBuffer, const FrameRecord& frame) {
  TCanvas& canvas = *backBuffer.Canvas();
  canvas.CopyMode = cmSrcCopy;
  // With the brush, which is black.
  canvas.FillRect(Rect(0, 0, FrameWidth, FrameHeight));
  DrawBorder(canvas, frame.Scene);
  DrawBoard(canvas, *frame.Scene.ImBit.Bitmap->Canvas(), frame.Squares);
  for (const BannerPlace& place : Banners) DrawBanner(canvas, frame.Scene.*place.Banner, place.Top);
}

}  // namespace

void ComposeFrame(TBitmap& backBuffer, const FrameRecord& frame) {
  DrawScene(backBuffer, frame);
  DrawSparkles(*backBuffer.Canvas(), frame.Sparkles, true);
}

void DrawFrame(TBitmap& backBuffer, const FrameRecord& frame) {
  DrawScene(backBuffer, frame);
  DrawSparkles(*backBuffer.Canvas(), frame.Sparkles, false);
}

void ComposeScene(TBitmap& backBuffer, const FramePictures& pictures) {
  FrameRecord frame{};
  frame.Scene = RecordScene(pictures, backBuffer, nullptr);
  frame.Squares = LevelBoards[CurrentLevel];
  DrawScene(backBuffer, frame);
}
