// SPDX-License-Identifier: MIT
// The desktop's scale factor on a screen where nobody scales the game for it (X11): the game
// runs on a screen of (width / k) x (height / k), composes as on any other, and the present
// enlarges what changed by k, each pixel a k x k square.
#pragma once

#include <SDL.h>

#include "platform/graphics.h"

// The game area, 800 x 600, as large as fits: the largest factor up to `asked` at which k x 800
// by k x 600 is still on the screen, down to 1.
int FittingFactor(int asked, int screenWidth, int screenHeight);

// The game's screen at the chosen factor.
class ScaledScreen {
 public:
  ScaledScreen() = default;
  ~ScaledScreen();
  ScaledScreen(const ScaledScreen&) = delete;
  ScaledScreen& operator=(const ScaledScreen&) = delete;

  // Takes the factor the desktop asks for on a screen of that size (in the screen's own
  // pixels). Says so on stderr when the factor chosen is not the one asked for, once for each
  // such change. True when the factor chosen changed.
  bool Choose(int asked, int screenWidth, int screenHeight);
  int Factor() const { return factor_; }
  int Asked() const { return asked_; }
  // What the game draws on at a factor above 1: (width / k) x (height / k), made anew when the
  // screen's size or the factor changed.
  SDL_Surface* Pixels(int screenWidth, int screenHeight);
  // Enlarges `area` of what the game drew onto `screen` (XRGB8888, the screen's own pixels),
  // cut off at its edges; the area it covers there.
  TRect Enlarge(const TRect& area, SDL_Surface* screen) const;

 private:
  int factor_ = 1;
  int asked_ = 1;
  SDL_Surface* pixels_ = nullptr;
};

// Each pixel of `from` in `area` as a k x k square of `to` at (k x left, k x top), cut off at
// `to`'s edges; the rectangle of `to` written. Both XRGB8888.
TRect EnlargeArea(const SDL_Surface& from, const TRect& area, int k, SDL_Surface& to);
