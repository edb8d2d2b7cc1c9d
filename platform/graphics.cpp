// SPDX-License-Identifier: MIT
#include "platform/graphics.h"

#include <algorithm>
#include <cstring>

TRect Union(const TRect& a, const TRect& b) {
  if (a.IsEmpty()) return b;
  if (b.IsEmpty()) return a;
  return TRect{std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
               std::max(a.Bottom, b.Bottom)};
}

namespace {

// A tick draws thousands of short rows (a board tile is 20 pixels wide, a sparkle 7), so the
// row loops below are written for that: the copy mode is chosen once per rectangle, never per
// row or pixel; every row is combined in one straight pass; and the row pointers step by the
// pitch instead of being worked out again for every row.

// Plain copy. Rows of up to 32 pixels are copied inline in blocks of four: a call into the C
// library for each tile row would cost more than the copy itself.
void CopyPixels(std::uint32_t* dst, const std::uint32_t* src, int n) {
  constexpr int Block = 4;
  if (n > 32) {
    std::memcpy(dst, src, static_cast<std::size_t>(n) * sizeof(*dst));
    return;
  }
  int i = 0;
  for (; i + Block <= n; i += Block) std::memcpy(dst + i, src + i, Block * sizeof(*dst));
  for (; i < n; ++i) dst[i] = src[i];
}

void AndPixels(std::uint32_t* dst, const std::uint32_t* src, int n) {
  for (int i = 0; i < n; ++i) dst[i] &= src[i];
}

void OrPixels(std::uint32_t* dst, const std::uint32_t* src, int n) {
  for (int i = 0; i < n; ++i) dst[i] |= src[i];
}

// Combines `height` rows of `width` pixels with `combine`.
template <class CombineRow>
void CombineRows(std::uint32_t* dst, std::ptrdiff_t dstPitch, const std::uint32_t* src,
                 std::ptrdiff_t srcPitch, int width, int height, CombineRow combine) {
  for (int y = 0; y < height; ++y, dst += dstPitch, src += srcPitch) combine(dst, src, width);
}

// Fills `n` pixels of a row with the brush pattern row `pattern` of width `w`, starting at
// canvas column `x`.
void PatternRow(std::uint32_t* dst, int x, int n, const std::uint32_t* pattern, int w) {
  int px = ((x % w) + w) % w;
  while (n > 0) {
    const int run = std::min(n, w - px);
    std::memcpy(dst, pattern + px, static_cast<std::size_t>(run) * sizeof(*dst));
    dst += run;
    n -= run;
    px = 0;
  }
}

}  // namespace

void TClipRegion::Assign(std::span<const TRect> rects) {
  count_ = 0;
  bounds_ = TRect{};
  for (const TRect& r : rects) {
    if (r.IsEmpty()) continue;
    if (count_ < MaxRects)
      rects_[count_++] = r;
    else
      rects_[MaxRects - 1] = Union(rects_[MaxRects - 1], r);
    bounds_ = Union(bounds_, r);
  }
  bandShift_ = 0;
  while ((bounds_.Height() >> bandShift_) >= Bands) ++bandShift_;
  bands_.fill(0);
  for (std::size_t i = 0; i < count_; ++i) {
    const int first = (rects_[i].Top - bounds_.Top) >> bandShift_;
    const int last = (rects_[i].Bottom - 1 - bounds_.Top) >> bandShift_;
    for (int band = first; band <= last; ++band) bands_[band] |= std::uint64_t{1} << i;
  }
}

void TCanvas::SetClip(const TClipRegion& clip) {
  clip_ = &clip;
}

void TCanvas::ClearClip() {
  clip_ = nullptr;
}

template <class DrawPart>
void TCanvas::ForEachClipped(const TRect& r, DrawPart draw) {
  if (r.IsEmpty()) return;
  if (clip_ == nullptr) {
    draw(r);
    target_.Changed(r);
    return;
  }
  clip_->ForEachPart(r, [&](const TRect& part) {
    draw(part);
    target_.Changed(part);
  });
}

void TCanvas::FillRect(const TRect& rect) {
  if (ClippedAway(rect)) return;
  const TPixelView view = target_.PixelView();
  ForEachClipped(Intersect(rect, view.Clip), [&](const TRect& area) { FillArea(view, area); });
}

void TCanvas::FillArea(const TPixelView& view, const TRect& r) {
  const TBitmap* pattern = Brush.Bitmap;
  const bool usePattern = pattern != nullptr && pattern->Width() > 0 && pattern->Height() > 0;
  const TColor color = Brush.Color;
  std::uint32_t* row = view.Row(r.Top) + r.Left;
  for (int y = r.Top; y < r.Bottom; ++y, row += view.Pitch) {
    if (usePattern) {
      const int h = pattern->Height();
      PatternRow(row, r.Left, r.Width(), pattern->ScanLine(((y % h) + h) % h), pattern->Width());
    } else {
      std::fill_n(row, r.Width(), color);
    }
  }
}

void TCanvas::Draw(int x, int y, const TBitmap& picture) {
  if (ClippedAway(TRect{x, y, x + picture.Width(), y + picture.Height()})) return;
  // A bitmap's own view never changes its pixels, so reading it through a const is safe.
  const TPixelView src = const_cast<TBitmap&>(picture).PixelView();
  Combine(TRect{x, y, x + picture.Width(), y + picture.Height()}, src, 0, 0);
}

void TCanvas::CopyRect(const TRect& dest, TCanvas& from, const TRect& source) {
  if (ClippedAway(dest)) return;
  const TPixelView src = from.PixelView();
  // Only what lies inside the source can be copied; cut the destination by the same amount.
  const TRect s = Intersect(source, src.Clip);
  const TRect d{dest.Left + (s.Left - source.Left), dest.Top + (s.Top - source.Top),
                dest.Left + (s.Right - source.Left), dest.Top + (s.Bottom - source.Top)};
  Combine(d, src, s.Left, s.Top);
}

void TCanvas::CopyRects(std::span<const TRect> rects, TCanvas& from) {
  if (clip_ != nullptr) {
    for (const TRect& rect : rects) CopyRect(rect, from, rect);
    return;
  }
  const TPixelView src = from.PixelView();
  const TPixelView view = target_.PixelView();
  for (const TRect& rect : rects) {
    const TRect r = Intersect(Intersect(rect, src.Clip), view.Clip);
    if (!r.IsEmpty()) CombineArea(view, r, r, src, r.Left, r.Top);
  }
  target_.ChangedRects(rects);
}

// Combines the source pixels starting at (srcX, srcY) into `dest`, cut off at the edges.
void TCanvas::Combine(const TRect& dest, const TPixelView& src, int srcX, int srcY) {
  const TPixelView view = target_.PixelView();
  ForEachClipped(Intersect(dest, view.Clip),
                 [&](const TRect& area) { CombineArea(view, dest, area, src, srcX, srcY); });
}

// The part `area` of the combine of `src` from (srcX, srcY) into `dest`.
void TCanvas::CombineArea(const TPixelView& view, const TRect& dest, const TRect& area,
                          const TPixelView& src, int srcX, int srcY) {
  std::uint32_t* to = view.Row(area.Top) + area.Left;
  const std::uint32_t* from =
      src.Row(srcY + (area.Top - dest.Top)) + srcX + (area.Left - dest.Left);
  switch (CopyMode) {
    case cmSrcCopy:
      CombineRows(to, view.Pitch, from, src.Pitch, area.Width(), area.Height(), CopyPixels);
      break;
    case cmSrcAnd:
      CombineRows(to, view.Pitch, from, src.Pitch, area.Width(), area.Height(), AndPixels);
      break;
    case cmSrcPaint:
      CombineRows(to, view.Pitch, from, src.Pitch, area.Width(), area.Height(), OrPixels);
      break;
  }
}

TBitmap::TBitmap() : canvas_(*this) {}

TBitmap::TBitmap(int width, int height) : canvas_(*this) {
  Resize(width, height);
}

TPixelView TBitmap::PixelView() {
  return TPixelView{pixels_.data(), width_, 0, 0, TRect{0, 0, width_, height_}};
}

void TBitmap::Resize(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height, clBlack);
  const int keepW = std::min(width, width_);
  for (int y = 0; y < std::min(height, height_); ++y)
    std::copy_n(ScanLine(y), keepW, pixels.data() + static_cast<std::size_t>(y) * width);
  pixels_ = std::move(pixels);
  ++changes_;
  width_ = width;
  height_ = height;
}
