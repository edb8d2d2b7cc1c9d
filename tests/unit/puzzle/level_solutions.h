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
    // Level 2: 257 moves, 40 pushes (fewest pushes)
    "lluUUUUUruLLLLdLLrrddllUllldllluurRllddrrUrrrrdrruuuLLLDldlldlluuuuRRRdDuulllddddrruRldllu"
    "urRlluurrrdDrrurrruuulllDrurrddldlldllllluuuurrrDDlllddrrrrrurrruuullldLrrurrddldlldlllllu"
    "urrrDulllddrrRuulDullddrRlluuuurrrDrrrurrddlddLrruuuulldDrdLuulllDuulDullddrR",
    // Level 3: 284 moves, 41 pushes (fewest pushes)
    "rrrdrrrrrruruuuuluururrdLdLdlUrruullllllLullddrUluRllDrrrrrrrrrrddllUdrruulLddrUluLLLLLLdl"
    "UluRdrrrrrrrdrruLLLLLLLLdlUllDRurrrrrrrrrdddddldddllllllluUruLdlluuuUddddrruLdlUUUddrrrddd"
    "rrrrrruruuuuluuulllllllldRlulldRRurrrrrrrrrdddddldddllllllllluuuuuUdddrrrdddrrrrrruruuuulu"
    "uulllllllllldR",
    // Level 4: 397 moves, 102 pushes (weight 3)
    "rrrUdlUURdrUllddllluuuuRRRRRRRRRRurDldRRllullllllllllddddrrrrruuUdllddllluuuurrrrRddllUddd"
    "llluurUldddrURRdrUlllluurRllddrrrrruuuRRRRRurDlllllldddlluRdrUlldllluurruRRRRRRRRRllllllll"
    "ldlDldRRRlluururrrrrrrrrRRuruulDDuullDDldRuuurrdLullDDrdLuuurDlddLLLLLDDllddrrUdlUrUdllllu"
    "ururRRRRRRRlllllllldlddrrrruUddlluRdrUlldlluururrRRRRRllllllldlddrrrruUdlldlluururrRddllUd"
    "rruuRRRlllddlluluRRRRRllllldlluRRRRRR",
    // Level 5: 419 moves, 57 pushes (weight 3)
    "lddrrdddddlluUrrrUlldlUruulllDDldRRRRlddrruUruLdlluUddlluuururururDDDuuurrdLulDlldldldddrr"
    "rrrRddLruullllddrdrUrrurrULLLrddlllluuuururDllddrUldddrrrruuluLrdrddllllululuuurururrDDrDr"
    "UrrdDrdLdlluUdlUrddrruLruuulllluurrrDullllldldldddrrddrrrrurruuuuLLLLuurrDrdLLrrrdddldldll"
    "lluurRurrDLLrrrruuulluulllldldldddrrddrrrrUruLulldDuurrdrruuulluulllldldldddrrRlddrRuUllll"
    "uuurururrrrrddrdddllddLrurruuuulluulllldldldddrrddrdrUrruuL",
    // Level 6: 221 moves, 45 pushes (weight 3)
    "lddrrurrdddllURdrUrUdlUdllUllddlluRdrUUdllUdlUrdrrurULuurrrDullDlluluulDrdrrrruuurrDrDulDu"
    "ulldddlllluuurrDDuulldddrdrruLrrrdLulldddrrUULulDruRlluuulldddRdrrruuLddlluRlluuurrdDuLulD"
    "DurrdrDLrrdddllURUruulldDrruLruuurrdLulDD",
};
// clang-format on
