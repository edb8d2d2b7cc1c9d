// SPDX-License-Identifier: MIT
// The pseudo-random generator the sparkles draw from.
#pragma once

#include <cstdint>

// Seeds the generator; the game does it once at start-up, from the calendar time in seconds.
void SeedRandom(std::uint32_t seed);
// A value spread evenly over [0, n); 0 when n is 0 or less.
std::int32_t RandomBelow(std::int32_t n);
