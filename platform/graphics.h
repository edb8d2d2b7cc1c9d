// SPDX-License-Identifier: MIT
// Pixel surfaces: bitmaps and the drawing surfaces (canvases) that draw on them.
//
// Every surface holds 32-bit XRGB8888 pixels, so the AND and OR copy modes work bitwise on the
// pixel value and a copy to the screen is a row copy.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

using TColor = std::uint32_t;  // 0x00RRGGBB

constexpr TColor RGB(int r, int g, int b) {
  return static_cast<TColor>((r & 0xFF) << 16 | (g & 0xFF) << 8 | (b & 0xFF));
}

constexpr TColor clBlack = RGB(0, 0, 0);
constexpr TColor clWhite = RGB(255, 255, 255);
constexpr TColor clSilver = RGB(192, 192, 192);
constexpr TColor clGray = RGB(128, 128, 128);

// (Left, Top)-(Right, Bottom), right and bottom exclusive.
struct TRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
  bool operator==(const TRect&) const = default;
};

constexpr TRect Rect(int left, int top, int right, int bottom) {
  return TRect{left, top, right, bottom};
}

// Inline: every draw cuts its rectangle by the surface and by each clip rectangle it meets.
inline TRect Intersect(const TRect& a, const TRect& b) {
  return TRect{a.Left > b.Left ? a.Left : b.Left, a.Top > b.Top ? a.Top : b.Top,
               a.Right < b.Right ? a.Right : b.Right, a.Bottom < b.Bottom ? a.Bottom : b.Bottom};
}
// The smallest rectangle holding both; an empty one adds nothing.
TRect Union(const TRect& a, const TRect& b);

// How a picture draw or a rectangle copy combines with the destination.
enum TCopyMode {
  cmSrcCopy,   // result = source
  cmSrcAnd,    // result = destination AND source
  cmSrcPaint,  // result = destination OR source
};

// The most rectangles a frame is put together from: a frame's damage merges its squares down to
// this many, a canvas's clip holds as many apart, and a present puts as many up one by one.
constexpr std::size_t MaxRects = 48;

// Where a canvas's pixels live: canvas point (x, y) is Pixels[(y + OriginY) * Pitch + x + OriginX],
// for points inside Clip (canvas coordinates).
struct TPixelView {
  std::uint32_t* Pixels = nullptr;
  int Pitch = 0;  // in pixels
  int OriginX = 0;
  int OriginY = 0;
  TRect Clip;
  std::uint32_t* Row(int y) const { return Pixels + (y + OriginY) * Pitch + OriginX; }
  bool operator==(const TPixelView&) const = default;
};

// What a canvas draws on: a bitmap, a picture control or an area of the screen.
class TCanvasTarget {
 public:
  virtual ~TCanvasTarget() = default;
  virtual TPixelView PixelView() = 0;
  // Told after every operation with the canvas rectangle that was drawn.
  virtual void Changed(const TRect&) {}
  // Told once after an operation that drew several rectangles at once.
  virtual void ChangedRects(std::span<const TRect> rects) {
    for (const TRect& r : rects) Changed(r);
  }
  // A count that grows whenever the pixels may have changed: a draw through a canvas, a resize,
  // a new picture. Equal counts on the same target mean the same pixels. Writes through a
  // bitmap's ScanLine are not counted.
  virtual std::uint64_t Changes() const = 0;
};

// Rectangles that a canvas's draws are kept to: see TCanvas::SetClip. They are indexed by bands
// of rows, so that a draw finds the few it meets without testing each of them.
class TClipRegion {
 public:
  // Past MaxRects the last rectangle grows to hold the rest.
  void Assign(std::span<const TRect> rects);
  std::span<const TRect> Rects() const { return {rects_.data(), count_}; }
  // Calls `part` with each non-empty piece of `r` that lies in one of the rectangles.
  template <class Part>
  void ForEachPart(const TRect& r, Part part) const;
  // True when some of `r` lies in one of the rectangles.
  bool Meets(const TRect& r) const {
    bool meets = false;
    ForEachPart(r, [&](const TRect&) { meets = true; });
    return meets;
  }

 private:
  static constexpr int Bands = 64;
  static_assert(MaxRects <= 64, "a band marks its rectangles in the bits of one word");
  std::array<TRect, MaxRects> rects_{};
  std::size_t count_ = 0;
  TRect bounds_;
  int bandShift_ = 0;  // bands of 2^bandShift_ rows: a shift, where a division would cost more
  // Bit i of a band is set when rectangle i has rows in it.
  std::array<std::uint64_t, Bands> bands_{};
};

template <class Part>
void TClipRegion::ForEachPart(const TRect& r, Part part) const {
  const TRect within = Intersect(r, bounds_);
  if (within.IsEmpty()) return;
  const int first = (within.Top - bounds_.Top) >> bandShift_;
  const int last = (within.Bottom - 1 - bounds_.Top) >> bandShift_;
  std::uint64_t meets = 0;
  for (int band = first; band <= last; ++band) meets |= bands_[band];
  for (; meets != 0; meets &= meets - 1) {
    const TRect piece = Intersect(r, rects_[std::countr_zero(meets)]);
    if (!piece.IsEmpty()) part(piece);
  }
}

class TBitmap;

struct TBrush {
  TColor Color = clWhite;
  const TBitmap* Bitmap = nullptr;  // a pattern, repeated from the canvas's top-left; or none
};

class TCanvas {
 public:
  explicit TCanvas(TCanvasTarget& target) : target_(target) {}

  TBrush Brush;
  TCopyMode CopyMode = cmSrcCopy;

  // Sets every pixel of `rect` to the brush; the copy mode plays no part.
  void FillRect(const TRect& rect);
  // The whole picture at its own size with its top-left corner at (x, y), under CopyMode.
  void Draw(int x, int y, const TBitmap& picture);
  // `source` of `from` onto the same-size rectangle `dest`, under CopyMode.
  void CopyRect(const TRect& dest, TCanvas& from, const TRect& source);
  // Each of `rects` of `from` onto the same place here, under CopyMode; the target hears of
  // them all at once, so a screen puts them up together.
  void CopyRects(std::span<const TRect> rects, TCanvas& from);

  // While a clip is set, every draw lands only inside its rectangles and a draw that lies wholly
  // outside them does nothing. The region stays the caller's: it must outlive the clip. Where
  // two of its rectangles overlap a draw lands twice, which gives the same pixels: a copy, an
  // AND, an OR or a fill repeated straight away changes nothing more.
  void SetClip(const TClipRegion& clip);
  void ClearClip();

  TPixelView PixelView() { return target_.PixelView(); }
  // The target's count of changes: see TCanvasTarget::Changes.
  std::uint64_t Changes() const { return target_.Changes(); }

 private:
  void Combine(const TRect& dest, const TPixelView& src, int srcX, int srcY);
  void CombineArea(const TPixelView& view, const TRect& dest, const TRect& area,
                   const TPixelView& src, int srcX, int srcY);
  void FillArea(const TPixelView& view, const TRect& area);
  // Calls `draw` with each part of `r` (already cut to the surface) that the clip lets through.
  template <class DrawPart>
  void ForEachClipped(const TRect& r, DrawPart draw);
  // True when a draw into `r` would land nowhere: tested before anything else is looked up.
  bool ClippedAway(const TRect& r) const { return clip_ != nullptr && !clip_->Meets(r); }

  TCanvasTarget& target_;
  const TClipRegion* clip_ = nullptr;  // none: draws are cut off at the surface's edges only
};

class TBitmap : public TCanvasTarget {
 public:
  TBitmap();
  TBitmap(int width, int height);
  TBitmap(const TBitmap&) = delete;
  TBitmap& operator=(const TBitmap&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }
  // Resizing keeps the pixels that stay inside; new pixels are black.
  void SetWidth(int width) { Resize(width, height_); }
  void SetHeight(int height) { Resize(width_, height); }

  std::uint32_t* ScanLine(int y) { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
  const std::uint32_t* ScanLine(int y) const {
    return pixels_.data() + static_cast<std::size_t>(y) * width_;
  }
  TColor Pixel(int x, int y) const { return ScanLine(y)[x]; }

  TCanvas* Canvas() { return &canvas_; }
  TPixelView PixelView() override;
  void Changed(const TRect&) override { ++changes_; }
  // The draws through the canvas and the resizes.
  std::uint64_t Changes() const override { return changes_; }

 private:
  void Resize(int width, int height);
  std::uint64_t changes_ = 0;
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint32_t> pixels_;
  TCanvas canvas_;
};
