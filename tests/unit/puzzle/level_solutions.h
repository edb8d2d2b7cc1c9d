// SPDX-License-Identifier: MIT
// A solution of each built-in level, found by tools/levelcheck: l r u d for a step of the keeper,
// L R U D for a push. The level tests play them through the move rule.
#pragma once

#include <array>
#include <string_view>

#include "puzzle/cell.h"

// clang-format off
inline constexpr std::array<std::string_view, LevelCount> LevelSolutions = {
    // Level 1: 149 moves, 50 pushes (fewest pushes)
    "rdrrruUrruullLrrrddlllluUUUruLLLLLLulldRurDrrrrrdddddrrUdrruulLLrddlluUUUruLLLLLLDuulldRur"
    "DrrrrrdddlddddrUUUUUUruLLLLLLLullDDuurrdLulDLullDDuurrdLulD",
    // Level 2: 243 moves, 51 pushes (fewest pushes)
    "luuluuuulllLLdlluurDrdLululDDurrdLrrurrruLdllluurDDDldRuurruLdlluurDrdLulDrdLullllluurrDrd"
    "LrrrrrruuLLdlluLrdrruLdlluLrdrruLrrruulDDDrdLulDlllddlluuuuuurrrrDDrdLdlluuLrddrruuLLddddl"
    "luuuUddddrruuLrddlluUrruuLrrrrruLdllUdrruLuLDrdLLruuLLrrddlUruL",
    // Level 3: 209 moves, 45 pushes (fewest pushes)
    "rrrruuuuuuUruulllddlldddDDDDDrdLrruurruuuuuuurrurrrrdDrdLulDDDDuuuuuullllulllddRluurDRRlll"
    "dlldddddrrddrruuuuuuUruulllddRuurrdRRRurDDDDDDuuuuullllulldRRllldlldddddrrddrruuuuuuUruRRR"
    "RRRllllllulldRRRRRurrdLLrddlU",
    // Level 4: 296 moves, 64 pushes (fewest pushes)
    "rruurrDullddrUluUddlluluRdddlUruuRuRRRRRRRRlllllllldlddrrrruUddlluRdrUlldlluururrRRRRdrruR"
    "ldlluRRdrrrruuulullldDDuuurrrdrddldllLrrruUddllluurDRdrruulUrdddllulldRlulllllllldlddrrrru"
    "UdlldlluururrRddllUdrruuRRRRRurDllllllddlluluRRRRRRRRRllllllllldlluRdddlUUruRRddrruurrrrrr"
    "uURRlllddlllllddlluuRRRRRR",
    // Level 5: 236 moves, 48 pushes (fewest pushes)
    "ulllddddRRDDuuRRRRURRllddrUldddrrruuuUddddllluulullllluuuurrrddDuuulllddddrrRRRlluulDrdrrd"
    "rddrrruuuulUdrddddllluurRllddrrruUlllluurDDDurrrddllLuurrDulllulluuuulllddddrRRRRurDDuuRlU"
    "lddlluuuulDDDuuullddddrRRRRdrUllllddrUluRRRdrruuLrddlluR",
    // Level 6: 282 moves, 58 pushes (fewest pushes)
    "rrddlllDldRRlluuuuRDldRRRdrruulDllluuRDldRRRlluRRRllllllluRRdrrrruuRlddlluRdrruulDDlllluRR"
    "RdrruulDrrUlldlluRRRllldlluRRRllldlluRRRdrrrruuululllldlDlddrrrrruRdrUlldllllluRuururrdRlu"
    "lldldddrrrruUddlluRldlluRdrruUrUdlddrUldlluRdrruUddlllluuururrRllldlddrrdrruuUdlUrdddlUruu"
    "lLrrddlUdlUU",
};
// clang-format on
