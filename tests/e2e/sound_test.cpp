// SPDX-License-Identifier: MIT
// The real game binary on a real X server, heard through SDL's disk audio driver: keys sent
// with xdotool on the level the game starts on, and the cues found in what the game played.
#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "puzzle/levels.h"
#include "tests/e2e/screen_check.h"
#include "tests/e2e/x_session.h"
#include "tests/unit/support/disk_audio.h"
#include "tests/unit/support/scratch_folder.h"
#include "tests/unit/support/squares.h"

namespace fs = std::filesystem;
using namespace disk_audio;

namespace {

// The keys of a short play on a level's template: one step, against a wall where the keeper
// starts next to one, else onto floor; then a walk over free squares to a box, and its push.
struct PushPlan {
  std::string Step;
  std::vector<std::string> Walk;
  std::string Push;
};

// Free on a template, whose keeper's own square is one the walk may come back to.
bool Free(const Board& board, Square s) {
  const CellCode code = board[s.Row][s.Col];
  return Walkable(code) || code == CellKeeper;
}

bool HoldsBox(const Board& board, Square s) {
  return board[s.Row][s.Col] == CellBox;
}

// A breadth-first search over the free squares from `from` to the nearest square where an
// arrow pushes a box onto a free square; the keys of the walk there, then of the push.
std::optional<std::pair<std::vector<std::string>, std::string>> WalkToAPush(const Board& board,
                                                                            Square from) {
  struct Reached {
    bool Seen = false;
    Square Previous{};
    const char* Key = nullptr;
  };
  std::array<std::array<Reached, BoardCols>, BoardRows> reached{};
  std::deque<Square> queue{from};
  reached[from.Row][from.Col].Seen = true;
  while (!queue.empty()) {
    const Square at = queue.front();
    queue.pop_front();
    for (const Arrow& a : Arrows) {
      const Square next = a.Beside(at);
      const Square beyond = a.Beside(next);
      if (HoldsBox(board, next) && Free(board, beyond)) {
        std::vector<std::string> walk;
        for (Square s = at; !(s == from); s = reached[s.Row][s.Col].Previous)
          walk.insert(walk.begin(), reached[s.Row][s.Col].Key);
        return std::pair{walk, std::string(a.Name)};
      }
      if (Free(board, next) && !reached[next.Row][next.Col].Seen) {
        reached[next.Row][next.Col] = {true, at, a.Name};
        queue.push_back(next);
      }
    }
  }
  return std::nullopt;
}

std::optional<PushPlan> PlanAPush(const Board& board) {
  const Square start = KeeperOn(board);
  for (const Arrow& a : Arrows) {
    const Square next = a.Beside(start);
    if (board[next.Row][next.Col] == CellWall)
      if (auto walk = WalkToAPush(board, start)) return PushPlan{a.Name, walk->first, walk->second};
  }
  for (const Arrow& a : Arrows) {
    const Square next = a.Beside(start);
    if (Walkable(board[next.Row][next.Col]))
      if (auto walk = WalkToAPush(board, next)) return PushPlan{a.Name, walk->first, walk->second};
  }
  return std::nullopt;
}

class GameHeard : public testing::Test {
 protected:
  void SetUp() override {
    fs::copy(PELMAR_SOUND_DIR, folder_ / "Muzik");
    std::ofstream(folder_ / "ur.dat", std::ios::binary).write("\0\0\0\0", 4);  // level 1
  }

  fs::path Recording() const { return folder_ / "played.raw"; }

  // Waits until the recording on disk holds `cue` whole.
  bool AwaitHeard(XSession& x, const Samples& cue) {
    return disk_audio::AwaitHeard(Recording(), cue, [&] { return x.GameRunning(); });
  }

  ScratchFolder folder_{"pelmar-e2e-sound", ScratchFolder::Stay};
};

TEST_F(GameHeard, AStepAndAPushOnTheFirstLevelAreHeard) {
  const std::optional<PushPlan> plan = PlanAPush(LevelTemplates[0]);
  ASSERT_TRUE(plan.has_value()) << "level 1 offers no push";
  std::string keys = plan->Step + " |";
  for (const std::string& key : plan->Walk) keys += " " + key;
  SCOPED_TRACE("keys: " + keys + " | " + plan->Push);
  const Samples step = DecodeCue(AssetCue("hod.wav"));
  const Samples push = DecodeCue(AssetCue("sunduk.wav"));

  XSession x(1024, 768);
  x.StartGame(folder_.Path(),
              {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + Recording().string()});
  ASSERT_TRUE(AwaitBricks(x)) << "the game's window did not come up";
  x.Keys({plan->Step});
  EXPECT_TRUE(AwaitHeard(x, step)) << "the step (" << plan->Step << ") was not heard";
  std::vector<std::string> walkAndPush = plan->Walk;
  walkAndPush.push_back(plan->Push);
  x.Keys(walkAndPush);
  EXPECT_TRUE(AwaitHeard(x, push)) << "the push was not heard";
  x.Keys({"Escape"});
  ASSERT_EQ(x.WaitForExit(10), 0);

  // The game closed its device on the way out, so the recording is whole: silence, the lone
  // step whole, the walk's steps, the one push whole, and silence to the end.
  const Samples played = ReadRecording(Recording());
  const std::size_t first = Find(played, step);
  ASSERT_NE(first, NotFound);
  EXPECT_TRUE(Silent(played, 0, first)) << "a sound before the first key";
  const std::size_t pushed = Find(played, push, first + step.size());
  ASSERT_NE(pushed, NotFound);
  EXPECT_EQ(Find(played, push, pushed + 1), NotFound) << "more than one push";
  EXPECT_TRUE(Silent(played, pushed + push.size(), played.size())) << "a sound after the push";
}

}  // namespace
