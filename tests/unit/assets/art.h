// SPDX-License-Identifier: MIT
// Shared helpers for the artwork tests: the built-in pictures, decoded once, and ways to look
// at their pixels.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <string_view>

#include "platform/graphics.h"
#include "platform/picture.h"
#include "platform/resources.h"

// Failures show a rectangle as (left, top)-(right, bottom).
inline void PrintTo(const TRect& r, std::ostream* out) {
  *out << "(" << r.Left << ", " << r.Top << ")-(" << r.Right << ", " << r.Bottom << ")";
}

namespace art {

constexpr TColor Black = RGB(0, 0, 0);
constexpr TColor White = RGB(255, 255, 255);
constexpr TColor Red = RGB(255, 0, 0);
constexpr TColor Yellow = RGB(255, 255, 0);
constexpr TColor Blue = RGB(0, 0, 255);
constexpr TColor Aqua = RGB(0, 255, 255);
constexpr TColor LightGreen = RGB(128, 255, 0);
constexpr TColor DarkOlive = RGB(64, 64, 0);
constexpr TColor Olive = RGB(128, 128, 0);
constexpr TColor ChestOutline = RGB(32, 0, 0);
constexpr TColor WallRed = RGB(255, 0, 0);
constexpr TColor BrickRed = RGB(160, 0, 0);

inline int R(TColor c) {
  return static_cast<int>(c >> 16 & 0xFF);
}
inline int G(TColor c) {
  return static_cast<int>(c >> 8 & 0xFF);
}
inline int B(TColor c) {
  return static_cast<int>(c & 0xFF);
}

// The title's colours: faces on the line from cream to salmon, sides in blues whose green is
// half their blue, from dark to light.
constexpr TColor Cream = RGB(255, 254, 203);
constexpr TColor Salmon = RGB(255, 153, 153);
constexpr TColor SideDark = RGB(0, 34, 69);
constexpr TColor SideLight = RGB(0, 83, 166);
constexpr TRect VersionMark = Rect(286, 6, 304, 14);

inline bool IsFace(TColor c) {
  // Green falls by 101 from cream to salmon while blue falls by 50.
  const int g = G(c), b = B(c);
  return R(c) == 255 && g >= 153 && g <= 254 && b >= 153 && b <= 203 &&
         std::abs((254 - g) * 50 - (203 - b) * 101) <= 101;
}

inline bool IsSide(TColor c) {
  return R(c) == 0 && B(c) >= 69 && B(c) <= 166 && std::abs(2 * G(c) - B(c)) <= 1;
}

inline std::string Name(TColor c) {
  return "(" + std::to_string(R(c)) + ", " + std::to_string(G(c)) + ", " + std::to_string(B(c)) +
         ")";
}

// The built-in picture of that name, decoded the way the game decodes it.
inline const TBitmap& Picture(const std::string& name) {
  static std::map<std::string, std::unique_ptr<TBitmap>> loaded;
  auto& picture = loaded[name];
  if (!picture) picture = LoadPicture(name);
  return *picture;
}

inline std::uint32_t Le16(const unsigned char* p) {
  return p[0] | p[1] << 8;
}
inline std::uint32_t Le32(const unsigned char* p) {
  return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// Bits per pixel as stored in the built-in file: biBitCount of its BITMAPINFOHEADER.
inline int StoredDepth(std::string_view name) {
  const Resource* resource = FindResource(name);
  if (resource == nullptr || resource->Size < 30) return -1;
  return static_cast<int>(Le16(resource->Data + 28));
}

// A rectangle of a picture, copied out: a board tile, a sparkle cell.
inline std::unique_ptr<TBitmap> Part(const TBitmap& from, int left, int top, int w, int h) {
  auto part = std::make_unique<TBitmap>(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) part->ScanLine(y)[x] = from.Pixel(left + x, top + y);
  return part;
}

// The picture repeated `across` times side by side and `down` times one above the other.
inline std::unique_ptr<TBitmap> Repeated(const TBitmap& tile, int across, int down) {
  auto wall = std::make_unique<TBitmap>(tile.Width() * across, tile.Height() * down);
  for (int y = 0; y < wall->Height(); ++y)
    for (int x = 0; x < wall->Width(); ++x)
      wall->ScanLine(y)[x] = tile.Pixel(x % tile.Width(), y % tile.Height());
  return wall;
}

inline std::set<TColor> Colours(const TBitmap& picture) {
  std::set<TColor> colours;
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x) colours.insert(picture.Pixel(x, y));
  return colours;
}

inline int Count(const TBitmap& picture, TColor colour) {
  int n = 0;
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x) n += picture.Pixel(x, y) == colour;
  return n;
}

// The smallest rectangle holding every pixel of the colour; empty when there is none.
inline TRect Bounds(const TBitmap& picture, TColor colour) {
  TRect box{picture.Width(), picture.Height(), 0, 0};
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x)
      if (picture.Pixel(x, y) == colour)
        box = {std::min(box.Left, x), std::min(box.Top, y), std::max(box.Right, x + 1),
               std::max(box.Bottom, y + 1)};
  return box.IsEmpty() ? TRect{} : box;
}

// The smallest rectangle holding every pixel that is not black.
inline TRect InkBounds(const TBitmap& picture) {
  TRect box{picture.Width(), picture.Height(), 0, 0};
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x)
      if (picture.Pixel(x, y) != Black)
        box = {std::min(box.Left, x), std::min(box.Top, y), std::max(box.Right, x + 1),
               std::max(box.Bottom, y + 1)};
  return box.IsEmpty() ? TRect{} : box;
}

}  // namespace art
