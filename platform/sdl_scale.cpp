// SPDX-License-Identifier: MIT
#include "platform/sdl_scale.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iostream>

namespace {

// The game area's size, which every factor must leave whole on the screen.
constexpr int AreaWidth = 800;
constexpr int AreaHeight = 600;

}  // namespace

// Asked for 3 on a 2560 x 1440 screen, 3 fails because 1800 rows are needed, and 2 fits at 1600 x
// 1200. A screen smaller than the game area still gets 1.
int FittingFactor(int asked, int screenWidth, int screenHeight) {
  int k = std::max(asked, 1);
  while (k > 1 && (screenWidth < k * AreaWidth || screenHeight < k * AreaHeight)) --k;
  return k;
}

ScaledScreen::~ScaledScreen() {
  if (pixels_ != nullptr) SDL_FreeSurface(pixels_);
}

bool ScaledScreen::Choose(int asked, int screenWidth, int screenHeight) {
  asked = std::max(asked, 1);
  const int chosen = FittingFactor(asked, screenWidth, screenHeight);
  // Repeating the same request with the same outcome stays quiet; a new request or a different
  // result is reported.
  if (chosen != asked && (asked != asked_ || chosen != factor_))
    std::cerr << "Pelmar: the desktop's scale factor " << asked << " would cut the game area off"
              << " on the " << screenWidth << " x " << screenHeight << " screen; it is shown at "
              << chosen << std::endl;
  // Recorded even when the factor stays put, since the test above compares the next request with
  // it.
  asked_ = asked;
  if (chosen == factor_) return false;
  factor_ = chosen;
  return true;
}

SDL_Surface* ScaledScreen::Pixels(int screenWidth, int screenHeight) {
  // Division rounds down: 1921 pixels at factor 2 give 960, and the odd last column is not
  // covered.
  const int width = screenWidth / factor_;
  const int height = screenHeight / factor_;
  // The surface stays owned by this object, and a pointer handed out earlier dies once the size
  // changes.
  if (pixels_ != nullptr && pixels_->w == width && pixels_->h == height) return pixels_;
  if (pixels_ != nullptr) SDL_FreeSurface(pixels_);
  // On failure this leaves pixels_ null, which Enlarge answers with an empty rectangle.
  pixels_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_XRGB8888);
  return pixels_;
}

TRect ScaledScreen::Enlarge(const TRect& area, SDL_Surface* screen) const {
  if (pixels_ == nullptr || screen == nullptr) return TRect{};
  return EnlargeArea(*pixels_, area, factor_, *screen);
}

TRect EnlargeArea(const SDL_Surface& from, const TRect& area, int k, SDL_Surface& to) {
  // Clipping to the source first, then to the target, keeps both the reads and the writes below
  // within their surfaces.
  const TRect source = Intersect(area, TRect{0, 0, from.w, from.h});
  const TRect target =
      Intersect(TRect{source.Left * k, source.Top * k, source.Right * k, source.Bottom * k},
                TRect{0, 0, to.w, to.h});
  if (target.IsEmpty()) return TRect{};
  // Pitches are in bytes; dividing by 4 lets the pointers step in 32-bit pixels.
  const int fromPitch = from.pitch / 4;
  const int toPitch = to.pitch / 4;
  const auto* in = static_cast<const std::uint32_t*>(from.pixels);
  auto* out = static_cast<std::uint32_t*>(to.pixels);
  const std::size_t rowBytes = static_cast<std::size_t>(target.Width()) * 4;
  for (int y = target.Top; y < target.Bottom; ++y) {
    std::uint32_t* row = out + static_cast<std::ptrdiff_t>(y) * toPitch;
    // The rows of one square after its first are copies of that first.
    if (y != target.Top && y % k != 0) {
      // The row above was already written in this call, as the first target row never takes this
      // branch.
      std::memcpy(row + target.Left, row - toPitch + target.Left, rowBytes);
      continue;
    }
    const std::uint32_t* src = in + static_cast<std::ptrdiff_t>(y / k) * fromPitch;
    // Counting repeats avoids a division per pixel: with k = 3 and Left = 6, columns 6, 7 and 8
    // take src[2], then column moves to 3.
    int column = target.Left / k;
    int repeat = target.Left % k;
    for (int x = target.Left; x < target.Right; ++x) {
      row[x] = src[column];
      if (++repeat == k) {
        repeat = 0;
        ++column;
      }
    }
  }
  return target;
}
