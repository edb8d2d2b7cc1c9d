// SPDX-License-Identifier: MIT
// Everything a frame of the game area is drawn from and drawn onto, as one value. The compositor
// draws a frame from its record alone, and the damage is the difference between the record of
// the frame on the screen and the next one, so a new input is a new field here, seen by both.
#pragma once

#include <cstdint>

#include "display/sparkles.h"
#include "platform/controls.h"
#include "platform/graphics.h"
#include "puzzle/cell.h"

// The pictures a frame is drawn from, as the window holds them.
struct FramePictures {
  TImage* Im_V;   // vertical border piece, 16 x 64
  TImage* Im_G;   // horizontal border piece, 64 x 16
  TImage* ImBit;  // the six board tiles
  TImage* Im_R;   // banners, centred across the frame
  TImage* Im_W;
  TImage* Im_U;
  TImage* Im_N;
};

// One picture as the frame uses it: its pixels, their count of changes, and the width of the
// control that shows it, by which a banner is centred.
struct FramePicture {
  TBitmap* Bitmap;
  std::uint64_t Changes;
  int Width;
  bool operator==(const FramePicture&) const = default;
};

struct FrameRecord {
  // What reaches over the whole frame: any change here draws all of it again.
  struct Whole {
    FramePicture Im_V, Im_G, ImBit, Im_R, Im_W, Im_U, Im_N;
    // The back buffer's brush, which the frame starts from.
    TColor Brush;
    const TBitmap* BrushPattern;
    std::uint64_t BrushPatternChanges;
    // The back buffer, with its count of changes: when the frame on the screen was put up, the
    // count after composing it; in the next record, the count before its tick. They differ when
    // something else drew on it between.
    const TBitmap* Back;
    std::uint64_t BackChanges;
    // The game box's place and surface on the window, and the window's repaints, each of which
    // loses what was put on the screen.
    TPixelView Screen;
    std::uint64_t Paints;
    bool operator==(const Whole&) const = default;
  } Scene;
  // What one square of the frame shows: a change draws that square again.
  Board Squares;
  // What one sparkle draws: a change draws where it was and where it is.
  SparkleImages Sparkles;
};

// The record of the frame the next tick composes in `back` from LevelBoards[CurrentLevel], the
// sparkles and `pictures`, and shows on `screen` (none for a frame that is only composed).
FrameRecord RecordFrame(const FramePictures& pictures, TBitmap& back, TCanvas* screen = nullptr);
// Its part that reaches over the whole frame.
FrameRecord::Whole RecordScene(const FramePictures& pictures, TBitmap& back, TCanvas* screen);
