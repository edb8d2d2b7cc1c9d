#include "puzzle/levels.h"

namespace {

// The six built-in levels, in playing order. Each keeps the content rules the move rule relies on
// (tools/levelcheck checks them and proves every level solvable; the unit tests replay a stored
// solution of each through the move rule).

// One string a row, so each level reads as it is played.
// clang-format off
// Level 1: six boxes in the lower hall go up the shaft and along the passage into three
// two-deep bays; the deep squares must be filled first, and a bay at the passage end only from
// the far side.
constexpr LevelText Level1 = {
    "                        ",
    "                        ",
    "                        ",
    "                        ",
    "   #########            ",
    "   ##       #######     ",
    "   # B BB         #     ",
    "   ##G##G##G####  #     ",
    "    #G##G##G#  # ####   ",
    "    ######### #  B   #  ",
    "              #  # # #  ",
    "              #   B  #  ",
    "             #K B# # #  ",
    "              #     #   ",
    "               #####    ",
    "                        ",
    "                        ",
    "                        ",
    "                        ",
};

// Level 2: twelve boxes crowd the pillared room around a block of twelve goals; the block fills
// from the inside out, and one box must come up the long corridor from the keeper's corner.
constexpr LevelText Level2 = {
    "                        ",
    "                        ",
    "                        ",
    "     #########          ",
    "    #    #    #         ",
    "    # #BBBB # #         ",
    "    # B GGGB  #####     ",
    "    # #BGGG       #     ",
    "    #  BGGG B ##  #     ",
    "    # #BGGGB# ## ##     ",
    "    #    #    ## ##     ",
    "    ############ ##     ",
    "             ###B##     ",
    "               # ###    ",
    "               #  K #   ",
    "                ####    ",
    "                        ",
    "                        ",
    "                        ",
};

// Level 3: three rooms in a loop round a solid core; six boxes are carried through one-wide
// passages to the small top-left room, whose goals close each other off.
constexpr LevelText Level3 = {
    "                        ",
    "                        ",
    "     #  ##              ",
    "    # ##  #    ##       ",
    "    # # GGG####  ##     ",
    "    #  B  B        #    ",
    "    # BGGG#####  B #    ",
    "     # ######## B #     ",
    "     # ########  # #    ",
    "     # #########   #    ",
    "     #    #####   #     ",
    "    #   B #####   #     ",
    "    # K   #####  #      ",
    "    #           #       ",
    "    #   # ######        ",
    "     ### #              ",
    "                        ",
    "                        ",
    "                        ",
};

// Level 4: eleven boxes in two rooms, to be lined up along the corridor that joins them; the
// corridor is also the only way between the rooms.
constexpr LevelText Level4 = {
    "                        ",
    "                        ",
    "                        ",
    "                        ",
    "              #####     ",
    "             #     #    ",
    "       #    # BBBB #    ",
    "   #### ###### G#  #    ",
    "   # B     GGGGGGGG#    ",
    "   # BB # #### G G #    ",
    "   #  #   ##########    ",
    "   # BBBB ###           ",
    "   # K     #            ",
    "    #######             ",
    "                        ",
    "                        ",
    "                        ",
    "                        ",
    "                        ",
};

// Level 5: a round hall with pillars, its eleven goals in the middle; every box pushed in
// narrows the keeper's way round.
constexpr LevelText Level5 = {
    "                        ",
    "                        ",
    "                        ",
    "          ####          ",
    "       ###    #         ",
    "     #### KB   ###      ",
    "     ###  #B# B###      ",
    "     ##  GGGB   ##      ",
    "     ## #BGGGG# ##      ",
    "     #  # GGBB#B #      ",
    "     #  B  G  B  #      ",
    "     ###  #G#   ##      ",
    "     #### B   ####      ",
    "     #####  ######      ",
    "          ##            ",
    "                        ",
    "                        ",
    "                        ",
    "                        ",
};

// Level 6: sixteen boxes in a square room of pillars, to be pushed onto the two rows beside the
// keeper's row without walling the keeper in.
constexpr LevelText Level6 = {
    "                        ",
    "                        ",
    "                        ",
    "                        ",
    "        ### ###         ",
    "       #   #   #        ",
    "      #  BB# BB #       ",
    "      #B # B # B#       ",
    "      #GGGG GGGG#       ",
    "       ##  KBB##        ",
    "      #GGGGBGGGG#       ",
    "      #BB#   # B#       ",
    "      #  B #BB  #       ",
    "       #   #   #        ",
    "        ### ###         ",
    "                        ",
    "                        ",
    "                        ",
    "                        ",
};
// clang-format on

constexpr std::array<LevelText, LevelCount> Texts = {Level1, Level2, Level3,
                                                     Level4, Level5, Level6};

constexpr std::array<Board, LevelCount> BoardsFromTexts() {
  std::array<Board, LevelCount> boards{};
  for (int l = 0; l < LevelCount; ++l) boards[l] = BoardFromText(Texts[l]);
  return boards;
}

static_assert(
    [] {
      for (const LevelText& text : Texts)
        if (!IsWellFormed(text)) return false;
      return true;
    }(),
    "every level row must hold 24 characters of ' ', '#', 'B', 'G' and 'K'");

}  // namespace

const std::array<LevelText, LevelCount> LevelTexts = Texts;
constinit const std::array<Board, LevelCount> LevelTemplates = BoardsFromTexts();
