#include "platform/graphics.h"

#include <algorithm>
#include <cstring>

TRect Intersect(const TRect& a, const TRect& b) {
  return TRect{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
               std::min(a.Bottom, b.Bottom)};
}

namespace {

void CopyRow(std::uint32_t* dst, const std::uint32_t* src, int n, TCopyMode mode) {
  switch (mode) {
    case cmSrcCopy:
      std::memcpy(dst, src, static_cast<std::size_t>(n) * sizeof(*dst));
      break;
    case cmSrcAnd:
      for (int i = 0; i < n; ++i) dst[i] &= src[i];
      break;
    case cmSrcPaint:
      for (int i = 0; i < n; ++i) dst[i] |= src[i];
      break;
  }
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
  for (int y = r.Top; y < r.Bottom; ++y) {
    std::uint32_t* row = view.Row(y) + r.Left;
    if (usePattern) {
      const int h = pattern->Height();
      PatternRow(row, r.Left, r.Width(), pattern->ScanLine(((y % h) + h) % h), pattern->Width());
    } else {
      std::fill_n(row, r.Width(), Brush.Color);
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
  const int sx = srcX + (d.Left - dest.Left);
  const int sy = srcY + (d.Top - dest.Top);
  for (int y = 0; y < d.Height(); ++y)
    CopyRow(view.Row(d.Top + y) + d.Left, src.Row(sy + y) + sx, d.Width(), CopyMode);
  target_.Changed(d);
}

TBitmap::TBitmap() : canvas_(*this) {}

TBitmap::TBitmap(int width, int height) : canvas_(*this) { Resize(width, height); }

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
  width_ = width;
  height_ = height;
}
