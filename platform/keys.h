// SPDX-License-Identifier: MIT
// Key codes as the key-down event delivers them.
#pragma once

#include <cstdint>

using WORD = std::uint16_t;

constexpr WORD VK_RETURN = 13;
constexpr WORD VK_ESCAPE = 27;
constexpr WORD VK_LEFT = 37;
constexpr WORD VK_UP = 38;
constexpr WORD VK_RIGHT = 39;
constexpr WORD VK_DOWN = 40;
constexpr WORD VK_DELETE = 46;

// The state of the modifier keys at a key event. The game ignores modifiers, so the event always
// carries the empty set.
using TShiftState = unsigned;
