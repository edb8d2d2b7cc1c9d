// SPDX-License-Identifier: MIT
// The frame compositor: a frame of the game area, drawn in the back buffer from its record.
#pragma once

#include "display/frame_record.h"
#include "platform/graphics.h"
#include "puzzle/cell.h"

constexpr int FrameWidth = 800;
constexpr int FrameHeight = 600;
constexpr int TileSize = 20;

// The top-left pixel of a board square.
void CellOrigin(int col, int row, int& x, int& y);
// Where the tile of a cell code lies in ImBit: the goal and box-on-goal tiles are swapped there.
TRect TileRect(CellCode code);

// The tick's frame in `backBuffer`: black, the border, the board, the banners, then the sparkles,
// each of which is advanced by one tick right after it is drawn.
void ComposeFrame(TBitmap& backBuffer, const FrameRecord& frame);
// The same pixels, the sparkles left where they are.
void DrawFrame(TBitmap& backBuffer, const FrameRecord& frame);
// The frame of the board being played without the sparkles: every pixel a sparkle does not cover.
void ComposeScene(TBitmap& backBuffer, const FramePictures& pictures);
