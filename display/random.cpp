// SPDX-License-Identifier: MIT
#include "display/random.h"

#include <random>

namespace {
std::mt19937 generator;
}

void SeedRandom(std::uint32_t seed) {
  generator.seed(seed);
}

std::int32_t RandomBelow(std::int32_t n) {
  // For n = 0 the range would be 0 to -1, which the distribution does not allow.
  if (n <= 0) return 0;
  return std::uniform_int_distribution<std::int32_t>(0, n - 1)(generator);
}
