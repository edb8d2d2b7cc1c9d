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

// Level 2: twelve boxes ring the block of twelve goals in the pillared room. A box set down on the
// block's edge shuts off the goals behind it, and a box pushed against the room's walls stays
// there, so the goals must be filled in an order that keeps the rest reachable. The box in the
// passage from the keeper's corridor shows the way in.
constexpr LevelText Level2 = {
    "                        ",
    "                        ",
    "                        ",
    "     #########          ",
    "    #    #    #         ",
    "    # #BBBB # #         ",
    "    #  BGGGB  #####     ",
    "    # #BGGG  B    #     ",
    "    #  BGGG B ##  #     ",
    "    # #BGGGB# ## ##     ",
    "    #    #    ## ##     ",
    "    ############ ##     ",
    "             ### ##     ",
    "               # ###    ",
    "               #  K #   ",
    "                ####    ",
    "                        ",
    "                        ",
    "                        ",
};

// Level 3: three rooms joined in a loop round a solid core, with goals in the top-left room and
// along the loop's right and bottom sides. Which box goes to which goal is the puzzle: the box
// beside the keeper belongs not in the top-left room but at the bottom, one box goes the long way
// along the top passage, and the top-left room's goals must be filled in the right order.
constexpr LevelText Level3 = {
    "                        ",
    "                        ",
    "     #  ##              ",
    "    # ##  #    ##       ",
    "    # #G G ####  ##     ",
    "    #  B  B        #    ",
    "    #  GBG#####  B #    ",
    "     # ######## B #     ",
    "     # ########  # #    ",
    "     # #########   #    ",
    "     #    #####   #     ",
    "    #   B #####  G#     ",
    "    # K   #####  #      ",
    "    #         G #       ",
    "    #   # ######        ",
    "     ### #              ",
    "                        ",
    "                        ",
    "                        ",
};

// Level 4: eleven boxes in two rooms joined by one corridor, with goals in both rooms and on the
// corridor. The corridor is the keeper's only way across: the boxes for the right-hand room go
// through it first, that room fills from its far side, and the goal on the corridor itself takes
// the last box.
constexpr LevelText Level4 = {
    "                        ",
    "                        ",
    "                        ",
    "                        ",
    "              #####     ",
    "             #     #    ",
    "       #    #  BBG #    ",
    "   #### ######  #BB#    ",
    "   #GB    BG  GGG G#    ",
    "   #  B # #### GBG #    ",
    "   #  #  G##########    ",
    "   # GB BB###           ",
    "   # K     #            ",
    "    #######             ",
    "                        ",
    "                        ",
    "                        ",
    "                        ",
    "                        ",
};

// Level 5: a round hall with pillars, a cluster of goals in its middle and a few goals in the
// hall's bays. The cluster must be filled while the keeper can still get round it, and the bays
// take their boxes before the hall fills up in front of them.
constexpr LevelText Level5 = {
    "                        ",
    "                        ",
    "                        ",
    "          ####          ",
    "       ###    #         ",
    "     #### K BG ###      ",
    "     ###  # # B###      ",
    "     ##  GGB B  ##      ",
    "     ##B# GGGG# ##      ",
    "     #  #B GBB#  #      ",
    "     #   B     B #      ",
    "     ### G#G#   ##      ",
    "     ####  GB ####      ",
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
