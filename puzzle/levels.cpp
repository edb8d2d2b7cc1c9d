// SPDX-License-Identifier: MIT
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

// Level 2: twelve boxes in a pillared room, reached from the keeper's corner by a winding
// corridor. The goals line the room's left wall and lie in a bend below its middle; a box pushed
// against the top or right wall stays there, so each box must be walked round to the side it
// leaves from, and the left wall's goals fill from the corners in. Harder than level 1: twice the
// boxes, and the bays of level 1 become one room where every box placed narrows the ways left.
constexpr LevelText Level2 = {
    "                        ",
    "                        ",
    "                        ",
    "    ###########         ",
    "    #GG   #   ##        ",
    "    #G#BBBBB ##  #      ",
    "    #GG B   B #####     ",
    "    #G#BG  B B ## #     ",
    "    #   B   B     #     ",
    "    # # GGG #  # ##     ",
    "    #   G#  G### #      ",
    "    ########## # ##     ",
    "               #  ###   ",
    "               ##  #    ",
    "                # K#    ",
    "                ####    ",
    "                        ",
    "                        ",
    "                        ",
};

// Level 3: the keeper's room has one goal, and the box in its doorway is the only box that can
// ever reach it, for the pillar above the doorway leaves no square to push a box down from. So
// that box must not be pushed out of the room: the keeper goes round by the narrow back passage,
// lifts the box at its top out of the way and pushes the doorway box down from above. One box
// of the right-hand room can be brought down into the far end of the pocket, but the three
// packed at the upper room's left end leave it only along the middle row, through the one-square
// door; a box pushed onto the top row is lost, and one on the bottom row can be lifted back only
// at the back passage's top, so they pass through that square in turn, the door's goals last.
// Harder than level 2: the push that seems to open the keeper's room ruins the level, and the
// boxes are sorted through a single square instead of walked round pillars.
constexpr LevelText Level3 = {
    "                        ",
    "                        ",
    "    ################    ",
    "    #        #     #    ",
    "    # ## B   GG   G#    ",
    "    #    BB  #B    #    ",
    "    ## ### ###  B  #    ",
    "    ## ### ####   ##    ",
    "    ## ### # ## ####    ",
    "    ##B### #  # #       ",
    "    #    # #  #G#       ",
    "    #    # #  #G#       ",
    "    # K    #  ###       ",
    "    #    ###            ",
    "    #G   #              ",
    "    ######              ",
    "                        ",
    "                        ",
    "                        ",
};

// Level 4: eleven boxes in two rooms joined by one short corridor, most goals in the right room.
// The keeper starts shut in the bottom of the left room: every way up to the corridor is stopped by
// a box, and the shortest, the narrow gap under the corridor's end, holds one. It looks like the
// box to clear first, but pushed up at the start it lands in the corridor under the wall, where it
// can only slide, and every way the keeper has round to the square behind it first puts another box
// into the corridor in front of it: the rooms are cut apart for good, though nothing looks stuck.
// The keeper has to come up by another way first and clear the corridor's near end; only then may
// the gap's box move. The boxes beside the left room's corner goal have to be out before that goal
// is filled; in the right room the goal just below the corridor's mouth can only be filled from the
// far side, early, and the goal at the mouth takes the last box. Harder than level 3: twice the
// boxes in less room, and the quick way out of the start is a trap that shows only later.
constexpr LevelText Level4 = {
    "                        ",
    "                        ",
    "                        ",
    "                        ",
    "             ######     ",
    "             # G G##    ",
    "             # BB G#    ",
    "   ###########B #B #    ",
    "   #GB        G GG #    ",
    "   # B B#B## G GG  #    ",
    "   #  #    #########    ",
    "   #B   BB##            ",
    "   # K   G #            ",
    "   #########            ",
    "                        ",
    "                        ",
    "                        ",
    "                        ",
    "                        ",
};

// Level 5: two rooms joined by a one-square door halfway down the wall between them, and five of
// the left room's boxes must go through it. Straight behind the door a short lane ends at a goal
// against a wall, and pushing a box through the door and on into it looks like the natural move;
// but that square is the keeper's way round behind the goal just inside the door, above the lane,
// which only a push from the far side fills, so once the far side of the right room is full a box
// at the lane's end seals the level a few pushes later: that goal takes the very last box. A box
// that comes through cannot simply be pushed up into the goal above the lane either, for the keeper
// is stuck behind it in the doorway; it must go on and be brought back round the corner. In the
// left room the boxes stand in each other's way to the door, so the one by the bottom nook goes
// into it first and the others leave in an order that keeps the way to the door open while the
// right room is ready for them. Harder than level 4: the boxes cross a door, not a corridor where
// they can wait, the goal that looks first is the last, and each room's order depends on the other.
constexpr LevelText Level5 = {
    "                        ",
    "                        ",
    "                        ",
    "      ######            ",
    "     ##    #######      ",
    "     #  #BK# G G #      ",
    "     #  #  #  #BG#      ",
    "     ## #BB#GBBG #      ",
    "     ## B     G#G#      ",
    "      # #BB#   B #      ",
    "      #    ##G#B #      ",
    "      ###G##G  G #      ",
    "      #    #######      ",
    "      #### #            ",
    "      ######            ",
    "                        ",
    "                        ",
    "                        ",
    "                        ",
};

// Level 6: sixteen boxes packed round the keeper in a round hall of pillars, the goals along its
// top and right walls and one at the foot. The boxes stand so close that many first pushes jam
// them, so the player must open a way out of the pack and see that the goals low on the right and
// at the foot all fill through the narrow way past the bottom pillar, beside an empty corner that
// keeps any box pushed into it: the deepest go first, the far bend at the foot before all, or a
// box stands in the way of the rest. Only then the boxes for the top row go round the top pillars
// in the right order, the corner goals last. The hardest: the most boxes, the least free floor
// and the most pushes that ruin it.
constexpr LevelText Level6 = {
    "                        ",
    "                        ",
    "                        ",
    "                        ",
    "        #######         ",
    "       ## GGGG##        ",
    "      ## GBGBG ##       ",
    "      # B#BBB#GG#       ",
    "      # B B B BG#       ",
    "      # B BK    #       ",
    "      #   BBBG G#       ",
    "      #      GG##       ",
    "       #  B# G #        ",
    "        #   G #         ",
    "        #######         ",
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

constinit const std::array<Board, LevelCount> LevelTemplates = BoardsFromTexts();
