// What changed in the game area since the frame on the screen, so that a tick composes, copies
// and presents only that. The tick's recipe stays whole: this layer clips the back buffer to the
// changed rectangles before it and puts just those on the screen after it. Where the recipe
// draws the same pixels as last time, nothing needs doing; everything it draws depends only on
// the board being played, the sparkles and the pictures, which never change.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "display/sparkles.h"
#include "platform/graphics.h"
#include "puzzle/cell.h"

class FrameDamage {
 public:
  // The most rectangles kept apart; past it the two that cost least together are merged.
  static constexpr std::size_t MaxRects = 48;
  static_assert(MaxRects <= TClipRegion::MaxRects);
  // Two rectangles are merged when their bounding box adds no more than this many pixels: a
  // sparkle's two squares a few pixels apart, say. Each rectangle costs every draw of the tick a
  // clip test and the X server a request, but each pixel costs composing and copying; of 0, 256,
  // 1024 and 4096, 256 cost the game and its X server least, and 4096 half as much again.
  static constexpr int MergeSlack = 256;

  // Full frames every tick, as if there were no damage tracking: PELMAR_FULL_FRAMES=1 in the
  // environment, or set here.
  bool FullFrames;

  FrameDamage();

  // Before the tick composes its frame in `back`: works out what changed since the last frame
  // copied from it to `screen` and clips `back`'s canvas to that.
  void Begin(TBitmap& back, TCanvas& screen);
  // After the frame is composed: lifts the clip and copies what changed to `screen`, to be
  // presented in one update.
  void Present(TBitmap& back, TCanvas& screen);

  // The rectangles of the frame that this tick composes and presents.
  std::span<const TRect> Rects() const { return {rects_.data(), count_}; }

 private:
  // What a sparkle showed in the last frame presented.
  struct SparkleShown {
    std::int32_t X;
    std::int32_t Y;
    std::int32_t Frame;
    bool operator==(const SparkleShown&) const = default;
  };

  bool WholeFrameChanged(TBitmap& back, TCanvas& screen) const;
  void AddChangedSquares();
  void AddChangedSparkles();
  void Add(TRect rect);
  void Remove(std::size_t i);

  std::array<TRect, MaxRects> rects_{};
  std::size_t count_ = 0;
  TClipRegion clip_;

  // What the frame on the screen was drawn from, and where it went.
  bool shown_ = false;
  const TBitmap* back_ = nullptr;
  std::uint64_t backChanges_ = 0;
  std::uint64_t paints_ = 0;
  TPixelView screenView_;
  std::int32_t level_ = 0;
  Board board_{};
  std::array<SparkleShown, SparkleCount> sparkles_{};
};

// The game area's damage, kept from tick to tick.
extern FrameDamage GameBoxDamage;
