// SPDX-License-Identifier: MIT
#include "display/frame_damage.h"

#include <cstdlib>
#include <cstring>

#include "display/compositor.h"
#include "puzzle/cell.h"

FrameDamage GameBoxDamage;

namespace {

constexpr TRect WholeFrame{0, 0, FrameWidth, FrameHeight};

bool FullFramesAsked() {
  const char* asked = std::getenv("PELMAR_FULL_FRAMES");
  return asked != nullptr && std::strcmp(asked, "1") == 0;
}

long Area(const TRect& r) {
  return r.IsEmpty() ? 0 : static_cast<long>(r.Width()) * r.Height();
}

// The pixels that merging `a` and `b` into their bounding box adds; below zero when they overlap.
long MergeCost(const TRect& a, const TRect& b) {
  return Area(Union(a, b)) - Area(a) - Area(b);
}

TRect SquareRect(int col, int row) {
  int x = 0;
  int y = 0;
  CellOrigin(col, row, x, y);
  return TRect{x, y, x + TileSize, y + TileSize};
}

}  // namespace

FrameDamage::FrameDamage() : FullFrames(FullFramesAsked()) {}

void FrameDamage::Begin(const FrameRecord& next, TBitmap& back) {
  // Every part of the record, each with the damage its change makes: a part added to the record
  // must be added here, or this no longer compiles.
  const auto& [scene, squares, sparkles] = next;
  const bool whole = FullFrames || !shown_ || scene != onScreen_.Scene;
  // Until this frame is on the screen, what was there is no longer known.
  shown_ = false;
  count_ = 0;
  if (whole) {
    rects_[count_++] = WholeFrame;
    back.Canvas()->ClearClip();
  } else {
    AddChangedSquares(onScreen_.Squares, squares);
    AddChangedSparkles(onScreen_.Sparkles, sparkles);
    clip_.Assign(Rects());
    back.Canvas()->SetClip(clip_);
  }
  next_ = next;
}

void FrameDamage::Present(TBitmap& back, TCanvas& screen) {
  back.Canvas()->ClearClip();
  if (count_ > 0) screen.CopyRects(Rects(), *back.Canvas());
  shown_ = true;
  onScreen_ = next_;
  // What the back buffer holds now is this frame: only a draw after this one changes it.
  onScreen_.Scene.BackChanges = back.Changes();
}

void FrameDamage::AddChangedSquares(const Board& was, const Board& now) {
  for (int row = 0; row < BoardRows; ++row)
    for (int col = 0; col < BoardCols; ++col)
      if (now[row][col] != was[row][col]) Add(SquareRect(col, row));
}

// A sparkle that draws anything else: the square it left and the one it covers now.
void FrameDamage::AddChangedSparkles(const SparkleImages& was, const SparkleImages& now) {
  for (std::size_t i = 0; i < now.size(); ++i) {
    if (was[i] == now[i]) continue;
    const TRect left{was[i].X, was[i].Y, was[i].X + was[i].Sprite.Width,
                     was[i].Y + was[i].Sprite.Height};
    const TRect covered{now[i].X, now[i].Y, now[i].X + now[i].Sprite.Width,
                        now[i].Y + now[i].Sprite.Height};
    Add(left);
    if (covered != left) Add(covered);
  }
}

// Adds `rect` to the damage, merged with every rectangle that it overlaps or lies close to, so
// that the rectangles never overlap.
void FrameDamage::Add(TRect rect) {
  rect = Intersect(rect, WholeFrame);
  if (rect.IsEmpty()) return;
  for (;;) {
    // One it overlaps; else the cheapest merge that pays, or any once the list is full.
    const bool full = count_ == MaxRects;
    std::size_t pick = count_;
    long pickCost = 0;
    for (std::size_t i = 0; i < count_; ++i) {
      if (!Intersect(rect, rects_[i]).IsEmpty()) {
        pick = i;
        break;
      }
      const long cost = MergeCost(rect, rects_[i]);
      if ((full || cost <= MergeSlack) && (pick == count_ || cost < pickCost)) {
        pick = i;
        pickCost = cost;
      }
    }
    if (pick == count_) break;
    // Merged, the box may now reach others: look again.
    rect = Union(rect, rects_[pick]);
    Remove(pick);
  }
  rects_[count_++] = rect;
}

void FrameDamage::Remove(std::size_t i) {
  rects_[i] = rects_[--count_];
}
