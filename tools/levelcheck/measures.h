// SPDX-License-Identifier: MIT
// How hard a level is as a player meets it, beside the searches' effort: how often a push on the
// way to the goal ruins the level, how much the order of the boxes matters, how far plain
// nearest-box play gets, and how much room each box has.
//
// Pushes and placements say how much hauling and searching a level takes; these say how
// forgiving it is. A level can take a search long and still forgive every push a player tries.
#pragma once

#include <cstdint>
#include <string>

#include "puzzle/cell.h"

namespace levelcheck {

struct FatalCount {
  int Pushes = 0;     // distinct pushes possible in the positions along the line
  int Fatal = 0;      // of those, pushes after which the level can no longer be solved
  int Unsettled = 0;  // pushes whose outcome the search could not settle within its limit
};

// Plays `moves` (a solution) on `board` and, in each position before one of its pushes, tries
// every push the keeper could make there instead: how many of them lead to a position from which
// no solution exists. `maxStates` caps each search that settles one push.
FatalCount FatalAlongLine(const Board& board, const std::string& moves,
                          std::size_t maxStates = 20'000);

// Random box-by-box play: again and again a box is drawn at random from those that can still be
// brought to a free goal with the other boxes standing, it goes by the fewest pushes to a free
// goal drawn at random from those it can reach, and there it stays. Returns how many of
// `playouts` such games place every box; the draws come from a generator seeded with `seed`, so
// the count repeats.
int FinishedPlayouts(const Board& board, int playouts, std::uint32_t seed);

// Plain greedy play: the box the keeper reaches by the fewest steps among those that can be brought
// to a free goal goes by the fewest pushes to the nearest such goal and stays; boxes placed until
// no box can be brought to a free goal.
int GreedyPlacements(const Board& board);

// Squares of the interior that no box stands on at the start, per box.
double FreeSquaresPerBox(const Board& board);

// Of those squares, the ones from which a lone box could still reach a goal, per box.
double LiveSquaresPerBox(const Board& board);

}  // namespace levelcheck
