// SPDX-License-Identifier: MIT
// The smallest room the level tests play in, keeping every content rule.
#pragma once

#include "puzzle/levels.h"

// One box beside a pillar, its goal above the pillar: the box goes up, then right.
constexpr LevelText GoodRoom = {
    "                        ", "                        ", "   #######              ",
    "   #  G  #              ", "   # B# K#              ", "   #     #              ",
    "   #######              ", "                        ", "                        ",
    "                        ", "                        ", "                        ",
    "                        ", "                        ", "                        ",
    "                        ", "                        ", "                        ",
    "                        ",
};
