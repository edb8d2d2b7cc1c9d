// SPDX-License-Identifier: MIT
// What changed in the game area since the frame on the screen, so that a tick composes, copies
// and presents only that. The tick's recipe stays whole: this layer clips the back buffer to the
// changed rectangles before it and puts just those on the screen after it. What changed is the
// difference between the record of the frame on the screen and the record of the next one.
#pragma once

#include <array>
#include <cstddef>
#include <span>

#include "display/frame_record.h"
#include "platform/graphics.h"

class FrameDamage {
 public:
  // Two rectangles are merged when their bounding box adds no more than this many pixels (a
  // sparkle's two squares a few pixels apart, say): each rectangle costs every draw a clip test
  // and the X server a request, each pixel costs composing and copying.
  static constexpr int MergeSlack = 256;

  // Full frames every tick, as if there were no damage tracking: PELMAR_FULL_FRAMES=1 in the
  // environment, or set here.
  bool FullFrames;

  FrameDamage();

  // Before the tick composes the frame of `next` in `back`: works out what differs from the
  // frame on the screen and clips `back`'s canvas to that.
  void Begin(const FrameRecord& next, TBitmap& back);
  // After the frame is composed: lifts the clip and copies what changed to `screen`, to be
  // presented in one update.
  void Present(TBitmap& back, TCanvas& screen);

  // The rectangles of the frame that this tick composes and presents.
  std::span<const TRect> Rects() const { return {rects_.data(), count_}; }

 private:
  void AddChangedSquares(const Board& was, const Board& now);
  void AddChangedSparkles(const SparkleImages& was, const SparkleImages& now);
  void Add(TRect rect);
  void Remove(std::size_t i);

  std::array<TRect, MaxRects> rects_{};
  std::size_t count_ = 0;
  TClipRegion clip_;

  // The record of the frame on the screen, once there is one, and of the frame being composed.
  bool shown_ = false;
  FrameRecord onScreen_{};
  FrameRecord next_{};
};

// The game area's damage, kept from tick to tick.
extern FrameDamage GameBoxDamage;
