// SPDX-License-Identifier: MIT
// A push-optimal solver for one level, used to prove the built-in levels solvable and to measure
// how hard they are.
//
// It searches over box placements with the keeper's reachable area folded into one square (A*,
// one push a step), guided by an estimate of the pushes still to go, and drops placements that
// cannot be finished: a box on a square from which no goal can be reached, boxes frozen against
// walls and each other off a goal, and boxes that cannot all be given goals of their own.
//
// The placements it expands before it has proven the fewest pushes are the measure of a level's
// difficulty that levelcheck prints: the same search for every level, so the counts compare.
#pragma once

#include <cstddef>
#include <string>

#include "puzzle/cell.h"

namespace levelcheck {

// What the search takes for the pushes still to go. The assignment never overestimates, so it
// proves the fewest pushes. The greedy matching is the one a player makes by eye, each box to the
// nearest goal still free; it can overestimate where the boxes must share out the goals otherwise,
// so it need not find the fewest, but its blind spots are not the assignment's, which is why
// levelcheck runs both.
enum class Estimate {
  Assignment,   // boxes matched to goals of their own at least total distance
  GreedyMatch,  // the nearest box and goal first, then the nearest of those left, and so on
};

struct SolveLimits {
  // Distinct placements kept before giving up: about 7 GB for a level of 16 boxes.
  std::size_t MaxStates = 100'000'000;
  // Weight of the remaining-pushes estimate. 1 finds a solution with the fewest pushes; larger
  // values find some solution sooner.
  int Weight = 1;
  Estimate Guide = Estimate::Assignment;
};

enum class SolveOutcome { Solved, Unsolvable, GaveUp };

struct SolveResult {
  SolveOutcome Outcome = SolveOutcome::GaveUp;
  // The keeper's moves: l r u d for a step, L R U D for a push.
  std::string Moves;
  int Pushes = 0;
  std::size_t Expanded = 0;  // placements whose pushes were tried
  std::size_t Stored = 0;    // distinct placements met
};

// Expects a level that keeps the content rules (see CheckLevel), except that boxes may stand on
// goals, as they do in positions met in play.
SolveResult Solve(const Board& board, const SolveLimits& limits = {});

// Plays `moves` (either case) on a copy of `board` by the push rule. Returns false at the first
// move that does not do what its letter says (a step that pushes, a push that cannot move) or
// when the boxes are not all on goals at the end.
bool SolvesLevel(const Board& board, const std::string& moves);

}  // namespace levelcheck
