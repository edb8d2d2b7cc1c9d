#include "platform/graphics.h"

#include <algorithm>
#include <cstring>

TRect Intersect(const TRect& a, const TRect& b) {
  return TRect{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
               std::min(a.Bottom, b.Bottom)};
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

void TCanvas::FillRect(const TRect& rect) {
  const TPixelView view = target_.PixelView();
  const TRect r = Intersect(rect, view.Clip);
  if (r.IsEmpty()) return;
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
  target_.Changed(r);
}

void TCanvas::Draw(int x, int y, const TBitmap& picture) {
  // A bitmap's own view never changes its pixels, so reading it through a const is safe.
  const TPixelView src = const_cast<TBitmap&>(picture).PixelView();
  Combine(TRect{x, y, x + picture.Width(), y + picture.Height()}, src, 0, 0);
}

void TCanvas::CopyRect(const TRect& dest, TCanvas& from, const TRect& source) {
  const TPixelView src = from.PixelView();
  // Only what lies inside the source can be copied; cut the destination by the same amount.
  const TRect s = Intersect(source, src.Clip);
  const TRect d{dest.Left + (s.Left - source.Left), dest.Top + (s.Top - source.Top),
                dest.Left + (s.Right - source.Left), dest.Top + (s.Bottom - source.Top)};
  Combine(d, src, s.Left, s.Top);
}

// Combines the source pixels starting at (srcX, srcY) into `dest`, cut off at the edges.
void TCanvas::Combine(const TRect& dest, const TPixelView& src, int srcX, int srcY) {
  const TPixelView view = target_.PixelView();
  const TRect d = Intersect(dest, view.Clip);
  if (d.IsEmpty()) return;
  std::uint32_t* to = view.Row(d.Top) + d.Left;
  const std::uint32_t* from = src.Row(srcY + (d.Top - dest.Top)) + srcX + (d.Left - dest.Left);
  switch (CopyMode) {
    case cmSrcCopy:
      CombineRows(to, view.Pitch, from, src.Pitch, d.Width(), d.Height(), CopyPixels);
      break;
    case cmSrcAnd:
      CombineRows(to, view.Pitch, from, src.Pitch, d.Width(), d.Height(), AndPixels);
      break;
    case cmSrcPaint:
      CombineRows(to, view.Pitch, from, src.Pitch, d.Width(), d.Height(), OrPixels);
      break;
  }
  target_.Changed(d);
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
  std::vector<std::uint32_t, PixelAllocator<std::uint32_t>> pixels(
      static_cast<std::size_t>(width) * height, clBlack);
  const int keepW = std::min(width, width_);
  for (int y = 0; y < std::min(height, height_); ++y)
    std::copy_n(ScanLine(y), keepW, pixels.data() + static_cast<std::size_t>(y) * width);
  pixels_ = std::move(pixels);
  width_ = width;
  height_ = height;
}
