// SPDX-License-Identifier: MIT
#include "tools/levelcheck/solver.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <limits>
#include <vector>

#include "tools/levelcheck/level_check.h"
#include "tools/levelcheck/maze.h"

namespace levelcheck {

namespace {

// The fewest pushes that could bring every box to its own goal if boxes did not get in each
// other's way: an assignment of boxes to goals of least total distance (the Hungarian method).
// Far means some box can reach no goal left to it.
//
// Match solves a placement from scratch and keeps the solution; Rematch then prices a placement
// that differs from it in one box only, by undoing that box's assignment and finding one new
// augmenting path, which is all a push can change. That makes pricing the pushes of a placement
// cheap, and it runs for every placement met.
class Matcher {
 public:
  explicit Matcher(const Maze& maze)
      : maze_(maze), n_(static_cast<int>(maze.StartBoxes.size())), base_(n_), work_(n_) {
    way_.resize(n_ + 1);
    minv_.resize(n_ + 1);
    used_.resize(n_ + 1);
    // The distances by square first, so that one box's row of costs lies together.
    for (int sq = 0; sq < maze.Size; ++sq)
      for (int g = 0; g < n_; ++g) bySquare_.push_back(maze.GoalDistance[g][sq]);
  }

  // The least total for `boxes` (n of them), kept as the base for Rematch.
  int Match(const Square* boxes) {
    base_ = State(n_);
    for (int i = 0; i < n_; ++i) SetRow(base_, i + 1, boxes[i]);
    for (int i = 1; i <= n_; ++i) Augment(base_, i);
    return Total(base_);
  }

  // The least total when box `index` (in Match's order) of the base stands on `square` instead.
  int Rematch(int index, int square) {
    if (maze_.Dead[square]) return Far;
    work_ = base_;
    const int row = index + 1;
    SetRow(work_, row, square);
    for (int j = 1; j <= n_; ++j)
      if (work_.Owner[j] == row) work_.Owner[j] = 0;
    // The row's dual as high as its new costs allow, so that no reduced cost is negative.
    int least = std::numeric_limits<int>::max();
    for (int j = 1; j <= n_; ++j) least = std::min(least, work_.Cost(row, j) - work_.V[j]);
    work_.U[row] = least;
    Augment(work_, row);
    return Total(work_);
  }

 private:
  // An assignment with its dual values; rows are boxes and columns goals, both from 1.
  struct State {
    explicit State(int n) : N(n), U(n + 1), V(n + 1), Owner(n + 1), Costs(n * n) {}
    int Cost(int row, int col) const { return Costs[(row - 1) * N + col - 1]; }
    int N;
    std::vector<int> U, V, Owner;  // Owner[col]: the row assigned to it, 0 for none
    std::vector<int> Costs;
  };

  void SetRow(State& s, int row, int square) const {
    std::copy_n(&bySquare_[std::size_t(square) * n_], n_, &s.Costs[std::size_t(row - 1) * n_]);
  }

  int Total(const State& s) const {
    int total = 0;
    for (int j = 1; j <= n_; ++j) total += s.Cost(s.Owner[j], j);
    return std::min(total, Far);
  }

  // Assigns row `row` by a shortest augmenting path over the reduced costs, keeping the others.
  void Augment(State& s, int row) {
    s.Owner[0] = row;
    int j0 = 0;
    std::fill(minv_.begin(), minv_.end(), std::numeric_limits<int>::max());
    std::fill(used_.begin(), used_.end(), false);
    do {
      used_[j0] = true;
      const int i0 = s.Owner[j0];
      int delta = std::numeric_limits<int>::max();
      int j1 = 0;
      for (int j = 1; j <= n_; ++j) {
        if (used_[j]) continue;
        const int cur = s.Cost(i0, j) - s.U[i0] - s.V[j];
        if (cur < minv_[j]) {
          minv_[j] = cur;
          way_[j] = j0;
        }
        if (minv_[j] < delta) {
          delta = minv_[j];
          j1 = j;
        }
      }
      for (int j = 0; j <= n_; ++j) {
        if (used_[j]) {
          s.U[s.Owner[j]] += delta;
          s.V[j] -= delta;
        } else {
          minv_[j] -= delta;
        }
      }
      j0 = j1;
    } while (s.Owner[j0] != 0);
    do {
      const int j1 = way_[j0];
      s.Owner[j0] = s.Owner[j1];
      j0 = j1;
    } while (j0 != 0);
  }

  const Maze& maze_;
  int n_;
  State base_;
  State work_;
  std::vector<int> way_, minv_;
  std::vector<char> used_;
  std::vector<int> bySquare_;  // [square * n + goal]: pushes of a lone box
};

// Every placement met so far: the sorted boxes and the keeper's area, with how it was reached.
class PlacementTable {
 public:
  explicit PlacementTable(int boxes) : width_(boxes + 1), slots_(1 << 16) {}

  std::size_t Size() const { return parent_.size(); }
  const Square* Key(std::uint32_t id) const {
    return &keys_[id / ChunkKeys][std::size_t{id % ChunkKeys} * width_];
  }

  // The id of `key`, adding it when new; `added` tells which.
  std::uint32_t Find(const Square* key, bool& added) {
    if (2 * Size() >= slots_.size()) Grow();
    std::size_t slot = Hash(key) & (slots_.size() - 1);
    for (; slots_[slot] != 0; slot = (slot + 1) & (slots_.size() - 1)) {
      const std::uint32_t id = slots_[slot] - 1;
      if (std::equal(key, key + width_, Key(id))) {
        added = false;
        return id;
      }
    }
    const auto id = static_cast<std::uint32_t>(Size());
    slots_[slot] = id + 1;
    if (id % ChunkKeys == 0) keys_.emplace_back(ChunkKeys * std::size_t(width_));
    std::copy_n(key, width_, keys_.back().begin() + std::size_t{id % ChunkKeys} * width_);
    parent_.push_back(id);
    pushes_.push_back(0);
    estimate_.push_back(0);
    move_.push_back(0);
    added = true;
    return id;
  }

  // How the placement was reached: from `parent` by pushing the box on square `from` in
  // direction `dir`, after `pushes` pushes in all.
  void Reach(std::uint32_t id, std::uint32_t parent, int pushes, int from, int dir) {
    parent_[id] = parent;
    pushes_[id] = static_cast<std::uint16_t>(pushes);
    move_[id] = static_cast<std::uint16_t>(from * 4 + dir);
  }

  std::uint32_t Parent(std::uint32_t id) const { return parent_[id]; }
  int Pushes(std::uint32_t id) const { return pushes_[id]; }
  int PushedFrom(std::uint32_t id) const { return static_cast<int>(move_[id] / 4); }
  int PushDir(std::uint32_t id) const { return static_cast<int>(move_[id] % 4); }
  int& Estimate(std::uint32_t id) { return estimate_[id]; }

 private:
  std::size_t Hash(const Square* key) const {
    std::uint64_t h = 0x9e3779b97f4a7c15ULL;
    for (int i = 0; i < width_; ++i) h = (h ^ key[i]) * 0x100000001b3ULL;
    return static_cast<std::size_t>(h ^ (h >> 29));
  }

  void Grow() {
    std::vector<std::uint32_t> old(slots_.size() * 2);
    old.swap(slots_);
    for (std::uint32_t stored : old) {
      if (stored == 0) continue;
      std::size_t slot = Hash(Key(stored - 1)) & (slots_.size() - 1);
      while (slots_[slot] != 0) slot = (slot + 1) & (slots_.size() - 1);
      slots_[slot] = stored;
    }
  }

  int width_;
  std::vector<std::uint32_t> slots_;  // id + 1, 0 for an empty slot
  // Placements by the hundred million: the tables grow in pieces, never copied whole, so growing
  // does not need twice the memory.
  static constexpr std::uint32_t ChunkKeys = 1 << 20;
  std::vector<std::vector<Square>> keys_;  // ChunkKeys keys a piece
  std::deque<std::uint32_t> parent_;
  std::deque<std::uint16_t> pushes_;
  std::deque<int> estimate_;
  std::deque<std::uint16_t> move_;  // square * 4 + direction
};

class Search {
 public:
  Search(const Board& board, const SolveLimits& limits)
      : maze_(BuildMaze(board)),
        limits_(limits),
        boxCount_(static_cast<int>(maze_.StartBoxes.size())),
        table_(boxCount_),
        walker_(maze_),
        freeze_(maze_),
        matcher_(maze_),
        box_(maze_.Size) {}

  SolveResult Run() {
    SolveResult result;
    std::vector<Square> key = maze_.StartBoxes;
    for (Square s : key) box_[s] = 1;
    key.push_back(static_cast<Square>(walker_.Flood(maze_.Keeper, box_)));
    for (Square s : maze_.StartBoxes) box_[s] = 0;
    bool added = false;
    const std::uint32_t start = table_.Find(key.data(), added);
    const int matched = matcher_.Match(key.data());
    table_.Estimate(start) = Guided() || matched >= Far ? matched : GreedyTotal(key, matched);
    Open(start);
    result.Outcome = SolveOutcome::Unsolvable;
    while (!open_.empty()) {
      const std::uint32_t id = NextOpen();
      if (id == Stale) continue;
      if (table_.Estimate(id) == 0) {
        result.Outcome = SolveOutcome::Solved;
        result.Pushes = table_.Pushes(id);
        result.Moves = Replay(id);
        break;
      }
      ++result.Expanded;
      Expand(id);
      if (table_.Size() > limits_.MaxStates) {
        result.Outcome = SolveOutcome::GaveUp;
        break;
      }
    }
    result.Stored = table_.Size();
    return result;
  }

 private:
  static constexpr std::uint32_t Stale = std::numeric_limits<std::uint32_t>::max();

  bool Guided() const { return limits_.Guide == Estimate::Assignment; }

  // The boxes of `key` (the keeper's area last, not counted) given goals greedily: the nearest
  // box and goal of all first, then the nearest of those left, and so on. Where that leaves a box
  // with no goal it can reach, the least total `matched` stands in.
  int GreedyTotal(const std::vector<Square>& key, int matched) {
    pairs_.clear();
    for (int i = 0; i < boxCount_; ++i)
      for (int g = 0; g < boxCount_; ++g) {
        const int dist = maze_.GoalDistance[g][key[i]];
        if (dist < Far) pairs_.push_back(dist * 1024 + i * 32 + g);
      }
    std::sort(pairs_.begin(), pairs_.end());
    std::uint32_t boxTaken = 0, goalTaken = 0;
    int total = 0, given = 0;
    for (int p : pairs_) {
      const int i = (p / 32) % 32, g = p % 32;
      if ((boxTaken >> i & 1) || (goalTaken >> g & 1)) continue;
      boxTaken |= 1u << i;
      goalTaken |= 1u << g;
      total += p / 1024;
      ++given;
    }
    return given < boxCount_ ? matched : total;
  }

  struct Entry {
    std::uint32_t Id;
    int Pushes;
  };

  void Open(std::uint32_t id) {
    if (table_.Estimate(id) >= Far) return;
    const std::size_t f = table_.Pushes(id) + limits_.Weight * table_.Estimate(id);
    const std::size_t h = table_.Estimate(id);
    if (open_.size() <= f) open_.resize(f + 1);
    if (open_[f].size() <= h) open_[f].resize(h + 1);
    open_[f][h].push_back({id, table_.Pushes(id)});
    lowest_ = std::min(lowest_, f);
    ++openCount_;
  }

  // Takes a placement of least estimated total; among those, one that seems nearest to the end,
  // and of those the newest. Placements of equal total are many where boxes can be pushed in any
  // order, and going deep first finds the end without trying every order.
  std::uint32_t NextOpen() {
    for (;; ++lowest_) {
      auto& layer = open_[lowest_];
      while (!layer.empty() && layer.back().empty()) layer.pop_back();
      if (!layer.empty()) break;
    }
    auto& layer = open_[lowest_];
    auto nearest =
        std::find_if(layer.begin(), layer.end(), [](const auto& v) { return !v.empty(); });
    const Entry entry = nearest->back();
    nearest->pop_back();
    if (--openCount_ == 0) open_.clear(), lowest_ = 0;
    // A placement reached again by fewer pushes was opened anew under its better count.
    return entry.Pushes == table_.Pushes(entry.Id) ? entry.Id : Stale;
  }

  void Expand(std::uint32_t id) {
    boxes_.assign(table_.Key(id), table_.Key(id) + boxCount_);
    const std::vector<Square>& boxes = boxes_;
    const int keeper = table_.Key(id)[boxCount_];
    matcher_.Match(boxes.data());
    for (Square s : boxes) box_[s] = 1;
    walker_.Flood(keeper, box_);
    // Every possible push as square * 4 + direction, gathered before any is tried, since trying one
    // floods the keeper's area anew.
    pushes_.clear();
    for (Square s : boxes)
      for (int d = 0; d < 4; ++d)
        if (CanPush(s, d)) pushes_.push_back(s * 4 + d);
    for (int push : pushes_) TryPush(id, boxes, push / 4, push % 4);
    for (Square s : boxes) box_[s] = 0;
  }

  bool CanPush(int s, int d) const {
    const int behind = maze_.Next[s][d ^ 1];
    const int to = maze_.Next[s][d];
    return behind >= 0 && walker_.Reached(behind) && to >= 0 && !box_[to] && !maze_.Dead[to];
  }

  void TryPush(std::uint32_t id, const std::vector<Square>& boxes, int from, int d) {
    const int to = maze_.Next[from][d];
    box_[from] = 0;
    box_[to] = 1;
    if (!freeze_.Deadlocked(to, box_)) {
      // The moved box slides to its place in the sorted key.
      key_.assign(boxes.begin(), boxes.end());
      auto at = std::find(key_.begin(), key_.end(), static_cast<Square>(from));
      *at = static_cast<Square>(to);
      while (at != key_.begin() && *(at - 1) > *at) std::iter_swap(at - 1, at), --at;
      while (at + 1 != key_.end() && *(at + 1) < *at) std::iter_swap(at + 1, at), ++at;
      key_.push_back(static_cast<Square>(walker_.Flood(from, box_)));
      const auto index = std::find(boxes.begin(), boxes.end(), from) - boxes.begin();
      Record(id, key_, from, d, static_cast<int>(index));
    }
    box_[to] = 0;
    box_[from] = 1;
  }

  // `index` is the pushed box's place in the parent's sorted boxes.
  void Record(std::uint32_t parent, const std::vector<Square>& key, int from, int d, int index) {
    bool added = false;
    const std::uint32_t id = table_.Find(key.data(), added);
    const int pushes = table_.Pushes(parent) + 1;
    if (!added && table_.Pushes(id) <= pushes) return;
    if (added) {
      // Both estimates drop the placements where the boxes cannot all be given goals of their
      // own; they differ in what they take for the pushes still to go.
      const int matched = matcher_.Rematch(index, maze_.Next[from][d]);
      table_.Estimate(id) = Guided() || matched >= Far ? matched : GreedyTotal(key, matched);
    }
    table_.Reach(id, parent, pushes, from, d);
    Open(id);
  }

  // The moves from the start to placement `id`, walking the keeper to each push in turn.
  std::string Replay(std::uint32_t id) {
    std::vector<std::uint32_t> chain;
    for (std::uint32_t at = id; table_.Pushes(at) > 0; at = table_.Parent(at)) chain.push_back(at);
    std::reverse(chain.begin(), chain.end());
    std::vector<char> box(maze_.Size);
    for (Square s : maze_.StartBoxes) box[s] = 1;
    int keeper = maze_.Keeper;
    std::string moves;
    for (std::uint32_t step : chain) {
      const int from = table_.PushedFrom(step);
      const int d = table_.PushDir(step);
      walker_.Flood(keeper, box);
      moves += walker_.PathTo(maze_.Next[from][d ^ 1]);
      moves.push_back(PushLetters[d]);
      box[from] = 0;
      box[maze_.Next[from][d]] = 1;
      keeper = from;
    }
    return moves;
  }

  Maze maze_;
  SolveLimits limits_;
  int boxCount_;
  PlacementTable table_;
  Walker walker_;
  FreezeTest freeze_;
  Matcher matcher_;
  std::vector<int> pairs_;     // box and goal by distance, for GreedyTotal
  std::vector<char> box_;      // the boxes of the placement being expanded
  std::vector<Square> boxes_;  // the same as a sorted list
  std::vector<int> pushes_;    // its possible pushes, square * 4 + direction
  std::vector<Square> key_;    // the key of the placement a push leads to
  // By estimated total pushes, then by estimated pushes still to go.
  std::vector<std::vector<std::vector<Entry>>> open_;
  std::size_t lowest_ = 0;
  std::size_t openCount_ = 0;
};

int DirOfLetter(char c) {
  for (int d = 0; d < 4; ++d)
    if (c == StepLetters[d] || c == PushLetters[d]) return d;
  return -1;
}

bool HoldsBox(CellCode code) {
  return code == CellBox || code == CellBoxOnGoal;
}

}  // namespace

SolveResult Solve(const Board& board, const SolveLimits& limits) {
  return Search(board, limits).Run();
}

bool SolvesLevel(const Board& board, const std::string& moves) {
  // The level split into what stays (walls, goals) and what moves (boxes, keeper).
  SquareSet goal{};
  SquareSet box{};
  int col = -1;
  int row = -1;
  for (int r = 0; r < BoardRows; ++r) {
    for (int c = 0; c < BoardCols; ++c) {
      goal[r][c] = board[r][c] == CellGoal || board[r][c] == CellBoxOnGoal;
      box[r][c] = HoldsBox(board[r][c]);
      if (board[r][c] != CellKeeper) continue;
      col = c;
      row = r;
    }
  }
  auto blocked = [&](int c, int r) {
    return c < 0 || c >= BoardCols || r < 0 || r >= BoardRows || board[r][c] == CellWall;
  };
  for (char m : moves) {
    const int d = DirOfLetter(m);
    if (d < 0 || col < 0) return false;
    const int toCol = col + DirCol[d];
    const int toRow = row + DirRow[d];
    const bool push = m == PushLetters[d];
    if (blocked(toCol, toRow) || box[toRow][toCol] != push) return false;
    if (push) {
      const int beyondCol = toCol + DirCol[d];
      const int beyondRow = toRow + DirRow[d];
      if (blocked(beyondCol, beyondRow) || box[beyondRow][beyondCol]) return false;
      box[toRow][toCol] = false;
      box[beyondRow][beyondCol] = true;
    }
    col = toCol;
    row = toRow;
  }
  for (int r = 0; r < BoardRows; ++r)
    for (int c = 0; c < BoardCols; ++c)
      if (box[r][c] && !goal[r][c]) return false;
  return true;
}

}  // namespace levelcheck
