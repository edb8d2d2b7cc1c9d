// SPDX-License-Identifier: MIT
// The keys the game reads, as SDL reports them, turned into the key codes of the key-down event.
#pragma once

#include <SDL_keycode.h>

#include "platform/keys.h"

// The key code for an SDL key with the modifier state `mod`; 0 for a key the game does not read.
// With NumLock off the keypad's 4, 6, 8, 2 and Del are the arrow keys and Delete, as on the
// keyboards the game was first played on; with NumLock on they are digits, which it ignores.
WORD VirtualKey(SDL_Keycode key, Uint16 mod);
