// SPDX-License-Identifier: MIT
// Keys as SDL delivers them, for the programs that run the whole game in process on SDL's
// dummy drivers (with or without GoogleTest).
#pragma once

#include <SDL.h>

#include "tests/unit/support/squares.h"

// A key-down as the window system delivers it.
inline void PushKey(SDL_Keycode key, Uint16 mod = KMOD_NONE) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = key;
  e.key.keysym.mod = mod;
  SDL_PushEvent(&e);
}

// The arrow's key as SDL delivers it.
inline SDL_Keycode SdlKey(const Arrow& arrow) {
  switch (arrow.Key) {
    case VK_LEFT:
      return SDLK_LEFT;
    case VK_RIGHT:
      return SDLK_RIGHT;
    case VK_UP:
      return SDLK_UP;
    default:
      return SDLK_DOWN;
  }
}
