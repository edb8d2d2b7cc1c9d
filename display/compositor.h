// The frame compositor: a whole frame of the game area, composed from scratch every tick.
#pragma once

#include "platform/controls.h"
#include "platform/graphics.h"
#include "puzzle/cell.h"

constexpr int FrameWidth = 800;
constexpr int FrameHeight = 600;
constexpr int TileSize = 20;

// The pictures a frame is drawn from.
struct FramePictures {
  TImage* Im_V;   // vertical border piece, 16 x 64
  TImage* Im_G;   // horizontal border piece, 64 x 16
  TImage* ImBit;  // the six board tiles
  TImage* Im_R;   // banners, centred across the frame
  TImage* Im_W;
  TImage* Im_U;
  TImage* Im_N;
};

// The top-left pixel of a board square.
void CellOrigin(int col, int row, int& x, int& y);
// Where the tile of a cell code lies in ImBit: the goal and box-on-goal tiles are swapped there.
TRect TileRect(CellCode code);

// Composes a frame of LevelBoards[CurrentLevel] in `backBuffer`: black, the border, the board,
// the banners, then the sparkles, which it also advances by one tick.
void ComposeFrame(TBitmap& backBuffer, const FramePictures& pictures);
// The same frame without the sparkles: every pixel a sparkle does not cover.
void ComposeScene(TBitmap& backBuffer, const FramePictures& pictures);
