// Pixel surfaces: bitmaps and the drawing surfaces (canvases) that draw on them.
//
// Every surface holds 32-bit XRGB8888 pixels, so the AND and OR copy modes work bitwise on the
// pixel value and a copy to the screen is a row copy.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/pixel_memory.h"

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

TRect Intersect(const TRect& a, const TRect& b);

// How a picture draw or a rectangle copy combines with the destination.
enum TCopyMode {
  cmSrcCopy,   // result = source
  cmSrcAnd,    // result = destination AND source
  cmSrcPaint,  // result = destination OR source
};

// Where a canvas's pixels live: canvas point (x, y) is Pixels[(y + OriginY) * Pitch + x + OriginX],
// for points inside Clip (canvas coordinates).
struct TPixelView {
  std::uint32_t* Pixels = nullptr;
  int Pitch = 0;  // in pixels
  int OriginX = 0;
  int OriginY = 0;
  TRect Clip;
  std::uint32_t* Row(int y) const { return Pixels + (y + OriginY) * Pitch + OriginX; }
};

// What a canvas draws on: a bitmap, a picture control or an area of the screen.
class TCanvasTarget {
 public:
  virtual ~TCanvasTarget() = default;
  virtual TPixelView PixelView() = 0;
  // Told after every operation with the canvas rectangle that was drawn.
  virtual void Changed(const TRect&) {}
};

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

  TPixelView PixelView() { return target_.PixelView(); }

 private:
  void Combine(const TRect& dest, const TPixelView& src, int srcX, int srcY);
  TCanvasTarget& target_;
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

 private:
  void Resize(int width, int height);
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint32_t, PixelAllocator<std::uint32_t>> pixels_;
  TCanvas canvas_;
};
