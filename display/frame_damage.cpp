#include "display/frame_damage.h"

#include <cstdlib>
#include <cstring>

#include "display/compositor.h"
#include "platform/controls.h"
#include "puzzle/board.h"

FrameDamage GameBoxDamage;

namespace {

constexpr TRect WholeFrame{0, 0, FrameWidth, FrameHeight};

bool FullFramesAsked() {
  const char* asked = std::getenv("PELMAR_FULL_FRAMES");
  return asked != nullptr && std::strcmp(asked, "1") == 0;
}

bool SamePlace(const TPixelView& a, const TPixelView& b) {
  return a.Pixels == b.Pixels && a.Pitch == b.Pitch && a.OriginX == b.OriginX &&
         a.OriginY == b.OriginY && a.Clip == b.Clip;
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

// Anything but the board and the sparkles: the first frame, another level, a back buffer drawn
// on or resized by someone else, a repaint of the window over the game area, the game area
// moved or a new window surface.
bool FrameDamage::WholeFrameChanged(TBitmap& back, TCanvas& screen) const {
  return FullFrames || !shown_ || back_ != &back || backChanges_ != back.Changes() ||
         paints_ != TForm::Paints() || !SamePlace(screenView_, screen.PixelView()) ||
         level_ != CurrentLevel;
}

void FrameDamage::Begin(TBitmap& back, TCanvas& screen) {
  const bool whole = WholeFrameChanged(back, screen);
  // Until this frame is on the screen, what was there is no longer known.
  shown_ = false;
  count_ = 0;
  if (whole) {
    rects_[count_++] = WholeFrame;
    back.Canvas()->ClearClip();
  } else {
    AddChangedSquares();
    AddChangedSparkles();
    clip_.Assign(Rects());
    back.Canvas()->SetClip(clip_);
  }
  // What this tick draws, before its sparkle pass moves the sparkles on.
  level_ = CurrentLevel;
  board_ = LevelBoards[CurrentLevel];
  for (std::size_t i = 0; i < Sparkles.size(); ++i)
    sparkles_[i] = SparkleShown{Sparkles[i].X, Sparkles[i].Y, Sparkles[i].Frame};
}

void FrameDamage::Present(TBitmap& back, TCanvas& screen) {
  back.Canvas()->ClearClip();
  if (count_ > 0) screen.CopyRects(Rects(), *back.Canvas());
  shown_ = true;
  back_ = &back;
  backChanges_ = back.Changes();
  paints_ = TForm::Paints();
  screenView_ = screen.PixelView();
}

void FrameDamage::AddChangedSquares() {
  const Board& board = LevelBoards[CurrentLevel];
  for (int row = 0; row < BoardRows; ++row)
    for (int col = 0; col < BoardCols; ++col)
      if (board[row][col] != board_[row][col]) Add(SquareRect(col, row));
}

// A sparkle that shows another picture or stands elsewhere: the square it left and the one it
// covers now. One that shows the same picture in the same place draws the same pixels.
void FrameDamage::AddChangedSparkles() {
  for (std::size_t i = 0; i < Sparkles.size(); ++i) {
    const Sparkle& now = Sparkles[i];
    const SparkleShown was = sparkles_[i];
    if (was == SparkleShown{now.X, now.Y, now.Frame}) continue;
    const SpriteFrame& before = now.Frames[was.Frame];
    const SpriteFrame& after = now.Frames[now.Frame];
    const TRect left{was.X, was.Y, was.X + before.Width, was.Y + before.Height};
    const TRect covered{now.X, now.Y, now.X + after.Width, now.Y + after.Height};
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
