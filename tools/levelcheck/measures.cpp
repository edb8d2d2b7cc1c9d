// SPDX-License-Identifier: MIT
#include "tools/levelcheck/measures.h"

#include <algorithm>
#include <map>
#include <random>
#include <vector>

#include "tools/levelcheck/level_check.h"
#include "tools/levelcheck/maze.h"
#include "tools/levelcheck/solver.h"

namespace levelcheck {

namespace {

// Boxes and keeper somewhere in play.
struct Position {
  std::vector<char> Box;  // [square]
  int Keeper = 0;
};

Position StartOf(const Maze& maze) {
  Position p{std::vector<char>(maze.Size), maze.Keeper};
  for (Square s : maze.StartBoxes) p.Box[s] = 1;
  return p;
}

int DirOfLetter(char c) {
  for (int d = 0; d < 4; ++d)
    if (c == StepLetters[d] || c == PushLetters[d]) return d;
  return -1;
}

// Every push the keeper can make in `p` as square * 4 + direction; leaves `walker` flooded.
std::vector<int> PossiblePushes(const Maze& maze, const Position& p, Walker& walker) {
  walker.Flood(p.Keeper, p.Box);
  std::vector<int> pushes;
  for (int s = 0; s < maze.Size; ++s) {
    if (!p.Box[s]) continue;
    for (int d = 0; d < 4; ++d) {
      const int behind = maze.Next[s][d ^ 1];
      const int to = maze.Next[s][d];
      if (behind >= 0 && walker.Reached(behind) && to >= 0 && !p.Box[to])
        pushes.push_back(s * 4 + d);
    }
  }
  return pushes;
}

// `p` written as a level for the solver. The format has no keeper on a goal, so the keeper goes
// to a square of its area that is no goal, which the search cannot tell apart; false when its
// whole area is goals.
bool WriteBoard(const Board& level, const Maze& maze, const Position& p, Walker& walker,
                Board& out) {
  out = level;
  int keeper = -1;
  walker.Flood(p.Keeper, p.Box);
  for (int s = 0; s < maze.Size; ++s) {
    CellCode& cell = out[maze.Row[s]][maze.Col[s]];
    cell = maze.Goal[s] ? (p.Box[s] ? CellBoxOnGoal : CellGoal) : (p.Box[s] ? CellBox : CellFloor);
    if (keeper < 0 && !maze.Goal[s] && walker.Reached(s)) keeper = s;
  }
  if (keeper < 0) return false;
  out[maze.Row[keeper]][maze.Col[keeper]] = CellKeeper;
  return true;
}

// Whether a position can still be solved, with what is already known.
class Settler {
 public:
  Settler(const Board& level, const Maze& maze, std::size_t maxStates)
      : level_(level), maze_(maze), walker_(maze), freeze_(maze) {
    limits_.MaxStates = maxStates;
    // Any solution settles it; proving there is none needs the whole search at any weight.
    limits_.Weight = 5;
  }

  // After the push of the box that has come to `to`.
  SolveOutcome Settle(const Position& p, int to) {
    if (maze_.Dead[to] || freeze_.Deadlocked(to, p.Box)) return SolveOutcome::Unsolvable;
    std::vector<int> key;
    for (int s = 0; s < maze_.Size; ++s)
      if (p.Box[s]) key.push_back(s);
    key.push_back(walker_.Flood(p.Keeper, p.Box));
    const auto known = known_.find(key);
    if (known != known_.end()) return known->second;
    Board board{};
    const SolveOutcome outcome = WriteBoard(level_, maze_, p, walker_, board)
                                     ? Solve(board, limits_).Outcome
                                     : SolveOutcome::GaveUp;
    known_.emplace(std::move(key), outcome);
    return outcome;
  }

 private:
  const Board& level_;
  const Maze& maze_;
  Walker walker_;
  FreezeTest freeze_;
  SolveLimits limits_;
  std::map<std::vector<int>, SolveOutcome> known_;
};

// Where one box can be taken with the others standing still: for each square, by how few pushes
// and where the keeper then stands, found breadth first over the box's square and the side the
// keeper pushed it from.
class BoxRoutes {
 public:
  explicit BoxRoutes(const Maze& maze) : maze_(maze), walker_(maze) {}

  struct Arrival {
    int Square;
    int Pushes;
    int Keeper;
  };

  // The free goals the box on `from` can reach, nearest first.
  const std::vector<Arrival>& ToFreeGoals(Position& p, int from) {
    goals_.clear();
    seen_.assign(std::size_t(maze_.Size) * 4, 0);
    reachedGoal_.assign(maze_.Size, 0);
    queue_.assign(1, {from, 0, p.Keeper});
    p.Box[from] = 0;
    for (std::size_t i = 0; i < queue_.size(); ++i) {
      const Arrival at = queue_[i];
      p.Box[at.Square] = 1;
      walker_.Flood(at.Keeper, p.Box);
      for (int d = 0; d < 4; ++d) {
        const int behind = maze_.Next[at.Square][d ^ 1];
        const int to = maze_.Next[at.Square][d];
        if (behind < 0 || !walker_.Reached(behind) || to < 0 || p.Box[to] || maze_.Dead[to])
          continue;
        if (seen_[std::size_t(to) * 4 + d]) continue;
        seen_[std::size_t(to) * 4 + d] = 1;
        const Arrival next{to, at.Pushes + 1, at.Square};
        queue_.push_back(next);
        if (maze_.Goal[to] && !reachedGoal_[to]) {
          reachedGoal_[to] = 1;
          goals_.push_back(next);
        }
      }
      p.Box[at.Square] = 0;
    }
    p.Box[from] = 1;
    return goals_;
  }

 private:
  const Maze& maze_;
  Walker walker_;
  std::vector<char> seen_;  // [square * 4 + direction of the push that brought the box there]
  std::vector<char> reachedGoal_;
  std::vector<Arrival> queue_;
  std::vector<Arrival> goals_;
};

void Place(Position& p, int from, const BoxRoutes::Arrival& at) {
  p.Box[from] = 0;
  p.Box[at.Square] = 1;
  p.Keeper = at.Keeper;
}

std::vector<int> LooseBoxes(const Maze& maze, const Position& p) {
  std::vector<int> loose;
  for (int s = 0; s < maze.Size; ++s)
    if (p.Box[s] && !maze.Goal[s]) loose.push_back(s);
  return loose;
}

// A draw in [0, n) from the generator's own output, which the standard fixes, so that a seed
// gives the same games with every library.
int Draw(std::mt19937& random, std::size_t n) {
  return static_cast<int>(random() % n);
}

bool PlayOut(const Maze& maze, BoxRoutes& routes, std::mt19937& random) {
  Position p = StartOf(maze);
  for (;;) {
    std::vector<int> loose = LooseBoxes(maze, p);
    if (loose.empty()) return true;
    bool placed = false;
    while (!loose.empty() && !placed) {
      const int pick = Draw(random, loose.size());
      const int from = loose[pick];
      loose.erase(loose.begin() + pick);
      const auto& goals = routes.ToFreeGoals(p, from);
      if (goals.empty()) continue;
      Place(p, from, goals[Draw(random, goals.size())]);
      placed = true;
    }
    if (!placed) return false;
  }
}

// Steps from the keeper to every square it can walk to; -1 where it cannot.
std::vector<int> StepsFrom(const Maze& maze, const Position& p) {
  std::vector<int> steps(maze.Size, -1);
  std::vector<int> queue = {p.Keeper};
  steps[p.Keeper] = 0;
  for (std::size_t i = 0; i < queue.size(); ++i)
    for (int t : maze.Next[queue[i]])
      if (t >= 0 && !p.Box[t] && steps[t] < 0) {
        steps[t] = steps[queue[i]] + 1;
        queue.push_back(t);
      }
  return steps;
}

// The boxes off goals, the nearest to the keeper first; boxes it cannot reach are left out.
std::vector<int> BoxesByNearness(const Maze& maze, const Position& p) {
  const std::vector<int> steps = StepsFrom(maze, p);
  std::vector<std::pair<int, int>> near;
  for (int s : LooseBoxes(maze, p)) {
    int least = -1;
    for (int t : maze.Next[s])
      if (t >= 0 && steps[t] >= 0 && (least < 0 || steps[t] < least)) least = steps[t];
    if (least >= 0) near.emplace_back(least, s);
  }
  std::sort(near.begin(), near.end());
  std::vector<int> boxes;
  for (const auto& [steps, s] : near) boxes.push_back(s);
  return boxes;
}

// Whether the push that led from `before` to `after` (in direction `d`) can be taken back, the
// keeper walking round and pushing the box straight back to where it came from: then `after`
// leads back to `before`, which lies on a solution, and needs no search.
bool Undoable(const Maze& maze, const Position& before, const Position& after, int d,
              Walker& walker) {
  const int from = after.Keeper;
  const int to = maze.Next[from][d];
  const int beyond = maze.Next[to][d];
  if (beyond < 0 || after.Box[beyond]) return false;
  walker.Flood(after.Keeper, after.Box);
  if (!walker.Reached(beyond)) return false;
  // Pushed back, the box stands where it stood and the keeper on `to`, in its old area.
  walker.Flood(to, before.Box);
  return walker.Reached(before.Keeper);
}

}  // namespace

FatalCount FatalAlongLine(const Board& board, const std::string& moves, std::size_t maxStates) {
  const Maze maze = BuildMaze(board);
  Walker walker(maze);
  Settler settler(board, maze, maxStates);
  FatalCount count;
  Position p = StartOf(maze);
  for (char m : moves) {
    const int d = DirOfLetter(m);
    if (d < 0) break;
    const int target = maze.Next[p.Keeper][d];
    if (m == PushLetters[d]) {
      for (int push : PossiblePushes(maze, p, walker)) {
        const int from = push / 4;
        const int to = maze.Next[from][push % 4];
        Position after = p;
        after.Box[from] = 0;
        after.Box[to] = 1;
        after.Keeper = from;
        ++count.Pushes;
        if (Undoable(maze, p, after, push % 4, walker)) continue;
        const SolveOutcome outcome = settler.Settle(after, to);
        count.Fatal += outcome == SolveOutcome::Unsolvable;
        count.Unsettled += outcome == SolveOutcome::GaveUp;
      }
      p.Box[target] = 0;
      p.Box[maze.Next[target][d]] = 1;
    }
    p.Keeper = target;
  }
  return count;
}

int FinishedPlayouts(const Board& board, int playouts, std::uint32_t seed) {
  const Maze maze = BuildMaze(board);
  BoxRoutes routes(maze);
  std::mt19937 random(seed);
  int finished = 0;
  for (int i = 0; i < playouts; ++i) finished += PlayOut(maze, routes, random);
  return finished;
}

int GreedyPlacements(const Board& board) {
  const Maze maze = BuildMaze(board);
  BoxRoutes routes(maze);
  Position p = StartOf(maze);
  for (bool placed = true; placed;) {
    placed = false;
    for (int from : BoxesByNearness(maze, p)) {
      const auto& goals = routes.ToFreeGoals(p, from);
      if (goals.empty()) continue;
      Place(p, from, goals.front());
      placed = true;
      break;
    }
  }
  return static_cast<int>(maze.StartBoxes.size() - LooseBoxes(maze, p).size());
}

double FreeSquaresPerBox(const Board& board) {
  const LevelStats stats = MeasureLevel(board);
  return stats.Boxes == 0 ? 0 : double(stats.Interior - stats.Boxes) / stats.Boxes;
}

double LiveSquaresPerBox(const Board& board) {
  const Maze maze = BuildMaze(board);
  const int boxes = static_cast<int>(maze.StartBoxes.size());
  const int live = static_cast<int>(std::count(maze.Dead.begin(), maze.Dead.end(), false));
  return boxes == 0 ? 0 : double(live - boxes) / boxes;
}

}  // namespace levelcheck
