#include "puzzle/levels.h"

namespace {

// The six built-in levels, in playing order. Each keeps the content rules the move rule relies on
// (tools/levelcheck checks them and proves every level solvable; the unit tests replay a stored
// solution of each through the move rule).

// One string a row, so each level reads as it is played.
// clang-format off
// Level 1: six boxes to stow in the three two-deep bays under the passage. Three already stand
// in the passage, three come up the shaft from the hall; a bay's far square must be filled
// first, and a box goes down into a bay only from the passage's upper row.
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

// Level 2: twelve boxes crowd the pillared room round the twelve goals in its middle, which must
// be filled in an order that keeps the inner goals reachable; one box starts in the keeper's
// corridor and must go up it first.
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

// Level 3: three rooms joined in a loop round a solid core. The six boxes travel the loop's
// one-wide passages to the small top-left room, where each goal filled narrows the way to the
// next.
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

// Level 4: eleven boxes in two rooms, to be lined up on the corridor between them and the squares
// beside it. The corridor is the keeper's only way across, so every box set down on it cuts the
// rooms further apart.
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

// Level 5: a round hall with pillars and a cluster of eleven goals in its middle, ringed by the
// boxes. The cluster fills from the inside out while the keeper can still get round it.
constexpr LevelText Level5 = {
    "                        ",
    "                        ",
    "                        ",
    "          ####          ",
    "       ###    #         ",
    "     #### KBB  ###      ",
    "     ###  # # B###      ",
    "     ##  GGG B  ##      ",
    "     ##B# GGGG# ##      ",
    "     #  # GGBB#  #      ",
    "     #   B G B B #      ",
    "     ###  #G#   ##      ",
    "     ####   B ####      ",
    "     #####  ######      ",
    "          ##            ",
    "                        ",
    "                        ",
    "                        ",
    "                        ",
};

// Level 6: sixteen boxes in a square room of pillars, to be pushed onto the rows just above and
// below the keeper's row. A box set down too early walls off the goals behind it.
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
