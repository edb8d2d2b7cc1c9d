// SPDX-License-Identifier: MIT
// Every key the game reads, as SDL reports it, against the key code the key-down event carries.
#include "platform/sdl_keys.h"

#include <gtest/gtest.h>

namespace {

struct KeyCase {
  const char* Name;
  SDL_Keycode Key;
  WORD NumLockOff;  // the key code with NumLock off
  WORD NumLockOn;   // and with it on
};

void PrintTo(const KeyCase& c, std::ostream* out) {
  *out << c.Name;
}

const KeyCase Keys[] = {
    {"Escape", SDLK_ESCAPE, VK_ESCAPE, VK_ESCAPE},
    {"Return", SDLK_RETURN, VK_RETURN, VK_RETURN},
    {"KeypadEnter", SDLK_KP_ENTER, VK_RETURN, VK_RETURN},
    {"Left", SDLK_LEFT, VK_LEFT, VK_LEFT},
    {"Up", SDLK_UP, VK_UP, VK_UP},
    {"Right", SDLK_RIGHT, VK_RIGHT, VK_RIGHT},
    {"Down", SDLK_DOWN, VK_DOWN, VK_DOWN},
    {"Delete", SDLK_DELETE, VK_DELETE, VK_DELETE},
    // The keypad's arrows and Del are digits and a decimal point under NumLock.
    {"Keypad4", SDLK_KP_4, VK_LEFT, 0},
    {"Keypad8", SDLK_KP_8, VK_UP, 0},
    {"Keypad6", SDLK_KP_6, VK_RIGHT, 0},
    {"Keypad2", SDLK_KP_2, VK_DOWN, 0},
    {"KeypadDel", SDLK_KP_PERIOD, VK_DELETE, 0},
    // Keys the game does not read carry no code at all.
    {"Keypad5", SDLK_KP_5, 0, 0},
    {"Keypad7Home", SDLK_KP_7, 0, 0},
    {"Space", SDLK_SPACE, 0, 0},
    {"LetterA", SDLK_a, 0, 0},
    {"Digit4", SDLK_4, 0, 0},
    {"F1", SDLK_F1, 0, 0},
    {"Home", SDLK_HOME, 0, 0},
    {"Backspace", SDLK_BACKSPACE, 0, 0},
};

class SdlKey : public ::testing::TestWithParam<KeyCase> {};

TEST_P(SdlKey, BecomesItsKeyCode) {
  const KeyCase& c = GetParam();
  EXPECT_EQ(VirtualKey(c.Key, KMOD_NONE), c.NumLockOff);
  EXPECT_EQ(VirtualKey(c.Key, KMOD_NUM), c.NumLockOn);
  // Modifier keys held with it change nothing.
  EXPECT_EQ(VirtualKey(c.Key, KMOD_LSHIFT | KMOD_CTRL | KMOD_CAPS), c.NumLockOff);
  EXPECT_EQ(VirtualKey(c.Key, KMOD_NUM | KMOD_RALT), c.NumLockOn);
}

INSTANTIATE_TEST_SUITE_P(Table, SdlKey, ::testing::ValuesIn(Keys),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
