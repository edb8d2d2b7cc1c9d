// SPDX-License-Identifier: MIT
#include "platform/sdl_keys.h"

namespace {

// Translates SDL keycodes by scanning two small tables in turn; the keypad table is consulted only
// when the first gives no match and NumLock is off.
struct KeyName {
  SDL_Keycode Sdl;
  WORD Vk;
};

constexpr KeyName Keys[] = {
    {SDLK_ESCAPE, VK_ESCAPE}, {SDLK_RETURN, VK_RETURN}, {SDLK_KP_ENTER, VK_RETURN},
    {SDLK_LEFT, VK_LEFT},     {SDLK_UP, VK_UP},         {SDLK_RIGHT, VK_RIGHT},
    {SDLK_DOWN, VK_DOWN},     {SDLK_DELETE, VK_DELETE},
};

// What the keypad's keys are while NumLock is off.
constexpr KeyName KeypadKeys[] = {
    {SDLK_KP_4, VK_LEFT}, {SDLK_KP_8, VK_UP},          {SDLK_KP_6, VK_RIGHT},
    {SDLK_KP_2, VK_DOWN}, {SDLK_KP_PERIOD, VK_DELETE},
};

WORD Find(const auto& table, SDL_Keycode key) {
  for (const KeyName& name : table)
    if (name.Sdl == key) return name.Vk;
  // Zero doubles as "no match" for the caller, so a row mapping to key code 0 would look absent.
  return 0;
}

}  // namespace

WORD VirtualKey(SDL_Keycode key, Uint16 mod) {
  if (const WORD vk = Find(Keys, key)) return vk;
  return (mod & KMOD_NUM) ? 0 : Find(KeypadKeys, key);
}
