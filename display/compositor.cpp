#include "display/compositor.h"

#include <algorithm>
#include <array>
#include <span>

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

void DrawBorder(TCanvas& canvas, const FramePictures& pictures) {
  const TBitmap& vertical = *pictures.Im_V->Picture();
  for (int y = 0; y < FrameHeight; y += vertical.Height()) {
    canvas.Draw(0, y, vertical);
    canvas.Draw(FrameWidth - vertical.Width(), y, vertical);
  }
  // Drawn after the vertical pieces, the horizontal ones cover the four corners.
  const TBitmap& horizontal = *pictures.Im_G->Picture();
  for (int x = 0; x < FrameWidth; x += horizontal.Width()) {
    canvas.Draw(x, 0, horizontal);
    canvas.Draw(x, FrameHeight - horizontal.Height(), horizontal);
  }
}

void DrawBoard(TCanvas& canvas, TCanvas& tiles) {
  const Board& board = LevelBoards[CurrentLevel];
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
  TImage* FramePictures::*Banner;
  int Top;
};
constexpr BannerPlace Banners[] = {
    {&FramePictures::Im_R, 540},
    {&FramePictures::Im_W, 565},
    {&FramePictures::Im_U, 460},
    {&FramePictures::Im_N, 16},
};

int BannerLeft(const TImage& banner) {
  return FrameWidth / 2 - banner.Width() / 2;
}

void DrawBanner(TCanvas& canvas, TImage& banner, int y) {
  canvas.Draw(BannerLeft(banner), y, *banner.Picture());
}

// What the opaque draws of a tick cover: the four border strips, the board and four banners.
using Cover = std::array<TRect, 9>;

// Fills with the brush every pixel of the frame that no rectangle of `cover` holds. The frame
// is taken in bands of rows between the rectangles' top and bottom edges; within a band the
// same rectangles cover the same columns on every row, and the gaps between them are filled.
void FillUncovered(TCanvas& canvas, const Cover& cover) {
  for (int top = 0; top < FrameHeight;) {
    int bottom = FrameHeight;
    for (const TRect& r : cover) {
      if (r.Top > top) bottom = std::min(bottom, r.Top);
      if (r.Bottom > top) bottom = std::min(bottom, r.Bottom);
    }
    Cover band;
    std::size_t count = 0;
    for (const TRect& r : cover)
      if (!r.IsEmpty() && r.Top <= top && r.Bottom > top) band[count++] = r;
    const std::span<TRect> spans(band.data(), count);
    std::sort(spans.begin(), spans.end(),
              [](const TRect& a, const TRect& b) { return a.Left < b.Left; });
    int x = 0;
    for (const TRect& r : spans) {
      if (r.Left > x) canvas.FillRect(TRect{x, top, r.Left, bottom});
      x = std::max(x, r.Right);
    }
    if (x < FrameWidth) canvas.FillRect(TRect{x, top, FrameWidth, bottom});
    top = bottom;
  }
}

bool SheetHoldsEveryTile(const TBitmap& sheet) {
  for (CellCode code = CellFloor; code <= CellKeeper; ++code) {
    const TRect tile = TileRect(code);
    if (tile.Right > sheet.Width() || tile.Bottom > sheet.Height()) return false;
  }
  return true;
}

TRect BannerArea(const FramePictures& pictures, const BannerPlace& place) {
  const TImage& banner = *(pictures.*place.Banner);
  const int left = BannerLeft(banner);
  return TRect{left, place.Top, left + banner.Picture()->Width(),
               place.Top + banner.Picture()->Height()};
}

// Step 2, the black background. Most of the frame is drawn over straight after by opaque
// pictures, whose plain copy replaces a pixel whatever it held: the border, the board and the
// banners. Only what they leave uncovered needs the black, the area between the border and
// the board and around the banners; filling the whole frame first would write four pixels in
// ten twice. The frame comes out the same pixel for pixel, and no pixel of the last frame
// stays.
void ClearBackground(TCanvas& canvas, const FramePictures& pictures) {
  const TBitmap& vertical = *pictures.Im_V->Picture();
  const TBitmap& horizontal = *pictures.Im_G->Picture();
  // A piece of the border repeats down or across the whole edge, each strip as wide as it.
  const bool vertPieces = vertical.Height() > 0;
  const bool horzPieces = horizontal.Width() > 0;
  const int sideWidth = vertical.Width();
  const int edgeHeight = horizontal.Height();
  int boardLeft = 0;
  int boardTop = 0;
  int boardRight = 0;
  int boardBottom = 0;
  CellOrigin(0, 0, boardLeft, boardTop);
  CellOrigin(BoardCols, BoardRows, boardRight, boardBottom);
  const Cover cover = {
      vertPieces ? TRect{0, 0, sideWidth, FrameHeight} : TRect{},
      vertPieces ? TRect{FrameWidth - sideWidth, 0, FrameWidth, FrameHeight} : TRect{},
      horzPieces ? TRect{0, 0, FrameWidth, edgeHeight} : TRect{},
      horzPieces ? TRect{0, FrameHeight - edgeHeight, FrameWidth, FrameHeight} : TRect{},
      // The tiles cover the board edge to edge only when the sheet holds each whole tile.
      SheetHoldsEveryTile(*pictures.ImBit->Picture())
          ? TRect{boardLeft, boardTop, boardRight, boardBottom}
          : TRect{},
      BannerArea(pictures, Banners[0]),
      BannerArea(pictures, Banners[1]),
      BannerArea(pictures, Banners[2]),
      BannerArea(pictures, Banners[3]),
  };
  FillUncovered(canvas, cover);
}

}  // namespace

void ComposeFrame(TBitmap& backBuffer, const FramePictures& pictures) {
  ComposeScene(backBuffer, pictures);
  DrawSparkles(*backBuffer.Canvas());
}

void ComposeScene(TBitmap& backBuffer, const FramePictures& pictures) {
  TCanvas& canvas = *backBuffer.Canvas();
  canvas.CopyMode = cmSrcCopy;
  ClearBackground(canvas, pictures);
  DrawBorder(canvas, pictures);
  DrawBoard(canvas, *pictures.ImBit->Canvas());
  for (const BannerPlace& place : Banners) DrawBanner(canvas, *(pictures.*place.Banner), place.Top);
}
