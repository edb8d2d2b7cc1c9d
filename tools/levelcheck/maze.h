// SPDX-License-Identifier: MIT
// The interior of a level as numbered squares, and what the searches and measures ask of it:
// where the keeper can walk, how far a lone box is from each goal, and which boxes are frozen.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "puzzle/cell.h"

namespace levelcheck {

// Directions in the order of their letters; d ^ 1 is the opposite of d.
constexpr int DirCol[4] = {-1, 1, 0, 0};
constexpr int DirRow[4] = {0, 0, -1, 1};
constexpr char StepLetters[] = "lrud";
constexpr char PushLetters[] = "LRUD";
constexpr int Far = 1 << 20;  // a push distance that cannot be covered

using Square = std::uint16_t;

// The interior as numbered squares (in reading order) and what a lone box can do on them.
struct Maze {
  int Size = 0;
  std::vector<int> Col, Row;             // where each square lies on the board
  std::vector<std::array<int, 4>> Next;  // neighbour in each direction, -1 for a wall
  std::vector<bool> Goal;
  std::vector<bool> Dead;                      // no goal can be reached from here
  std::vector<std::vector<int>> GoalDistance;  // [goal][square]: pushes of a lone box
  std::vector<Square> StartBoxes;              // sorted
  int Keeper = 0;
};

Maze BuildMaze(const Board& board);

// Squares the keeper can walk to without moving a box, as a flood from `from`.
class Walker {
 public:
  explicit Walker(const Maze& maze) : maze_(maze), seen_(maze.Size), came_(maze.Size) {}

  // Floods from `from`; returns the lowest-numbered square reached, which stands for the whole
  // area in a placement's key.
  int Flood(int from, const std::vector<char>& box) {
    ++round_;
    queue_.assign(1, from);
    seen_[from] = round_;
    int lowest = from;
    for (std::size_t i = 0; i < queue_.size(); ++i) {
      const int s = queue_[i];
      for (int d = 0; d < 4; ++d) {
        const int t = maze_.Next[s][d];
        if (t < 0 || box[t] || seen_[t] == round_) continue;
        seen_[t] = round_;
        came_[t] = d;
        lowest = std::min(lowest, t);
        queue_.push_back(t);
      }
    }
    return lowest;
  }

  bool Reached(int s) const { return seen_[s] == round_; }

  // The steps of the last flood's path from its start to `to`, which it must have reached.
  std::string PathTo(int to) const {
    std::string steps;
    for (int s = to; s != queue_.front(); s = maze_.Next[s][came_[s] ^ 1])
      steps.push_back(StepLetters[came_[s]]);
    std::reverse(steps.begin(), steps.end());
    return steps;
  }

 private:
  const Maze& maze_;
  std::vector<unsigned> seen_;
  std::vector<int> came_;
  std::vector<int> queue_;
  unsigned round_ = 0;
};

// Boxes that can never move again: blocked along both axes by walls, by squares no box may be
// pushed onto usefully, or by boxes that are frozen themselves.
class FreezeTest {
 public:
  explicit FreezeTest(const Maze& maze) : maze_(maze), pinned_(maze.Size) {}

  // True when the box just pushed onto `s` is frozen together with a box off a goal.
  bool Deadlocked(int s, const std::vector<char>& box) {
    frozen_.clear();
    if (!Frozen(s, box)) return false;
    return std::any_of(frozen_.begin(), frozen_.end(), [&](int f) { return !maze_.Goal[f]; });
  }

 private:
  bool Frozen(int s, const std::vector<char>& box) {
    // While its neighbours are looked at, this box counts as a wall, which ends cycles.
    pinned_[s] = true;
    const std::size_t mark = frozen_.size();
    const bool frozen = Blocked(s, 0, box) && Blocked(s, 2, box);
    pinned_[s] = false;
    if (frozen)
      frozen_.push_back(s);
    else
      frozen_.resize(mark);
    return frozen;
  }

  // Whether the box on `s` can move along the axis of direction `d` (and its opposite).
  bool Blocked(int s, int d, const std::vector<char>& box) {
    const int a = maze_.Next[s][d];
    const int b = maze_.Next[s][d + 1];
    if (a < 0 || b < 0 || pinned_[a] || pinned_[b]) return true;
    if (maze_.Dead[a] && maze_.Dead[b]) return true;
    return (box[a] && Frozen(a, box)) || (box[b] && Frozen(b, box));
  }

  const Maze& maze_;
  std::vector<char> pinned_;
  std::vector<int> frozen_;
};

}  // namespace levelcheck
