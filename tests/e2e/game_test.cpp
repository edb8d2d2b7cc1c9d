// SPDX-License-Identifier: MIT
// The real game binary on a real X server, played with real key presses and watched through
// screenshots, at three screen sizes.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

#include "puzzle/board.h"
#include "tests/e2e/screen_check.h"
#include "tests/unit/puzzle/level_solutions.h"
#include "tests/unit/support/scratch_folder.h"
#include "tests/unit/support/squares.h"

namespace fs = std::filesystem;

namespace {

// Runs the game binary under an X server of the test's own and compares its screenshots with a
// frame drawn in the test process. The two processes share no memory: Load sets the board globals
// on the test's side, and the expected frame is drawn from them, so it has to run before a frame
// is awaited. The progress file links one run to the next. It is written before the game starts
// and read back once the game has exited, and holds the zero-based level in four bytes, lowest
// first.
constexpr TColor Aqua = RGB(0, 255, 255);

class GameOnScreen : public testing::Test {
 protected:
  // Without options, fs::copy takes the files directly in the folder and leaves out subfolders.
  void SetUp() override { fs::copy(PELMAR_SOUND_DIR, folder_ / "Muzik"); }

  // Writes just the bytes given, so a test can leave a file shorter than four bytes. The stream is
  // a temporary, closed by the end of the statement, so the file is complete before a game starts.
  void WriteProgress(std::vector<char> bytes) {
    std::ofstream(folder_ / "ur.dat", std::ios::binary).write(bytes.data(), bytes.size());
  }
  // A missing file gives an empty vector, which fails the comparison instead of throwing.
  std::vector<char> Progress() {
    std::ifstream in(folder_ / "ur.dat", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  // Loads `level` as the game does, so the expected frame can be drawn.
  void Load(int level) {
    // Zero-based: 0 is level 1. It has to be set before ResetGame, which lays out the board of the
    // current level.
    CurrentLevel = level;
    ResetGame();
  }

  ScratchFolder folder_{"pelmar-e2e", ScratchFolder::Stay};
};

TEST_F(GameOnScreen, At1024x768TheGameIsCentredAndTheKeeperWalks) {
  XSession x(1024, 768);
  x.StartGame(folder_.Path(), {"SDL_AUDIODRIVER=dummy"});
  Load(0);
  // The 800 x 600 game area is centred: (1024 - 800) / 2 = 112 and (768 - 600) / 2 = 84.
  EXPECT_EQ(AwaitFrame(x, 112, 84), 0) << "level 1 at (112, 84) among the bricks";
  ExpectOneStep(x, 112, 84);
  x.Keys({"Escape"});
  EXPECT_EQ(x.WaitForExit(10), 0);
  EXPECT_EQ(Progress(), (std::vector<char>{0, 0, 0, 0}));
}

TEST_F(GameOnScreen, At800x600TheGameFillsTheScreenAndTheNextRunResumes) {
  WriteProgress({3, 0, 0, 0});
  Load(3);
  // The second run starts from the file the first one left, so it shows level 4 only if that was
  // written properly.
  for (int run = 0; run < 2; ++run) {
    XSession x(800, 600);
    x.StartGame(folder_.Path(), {"SDL_AUDIODRIVER=dummy"});
    EXPECT_EQ(AwaitFrame(x, 0, 0), 0) << "level 4 filling the screen, run " << run;
    x.Keys({"Escape"});
    EXPECT_EQ(x.WaitForExit(10), 0);
    EXPECT_EQ(Progress(), (std::vector<char>{3, 0, 0, 0}));
  }
}

TEST_F(GameOnScreen, At640x480TheGameAreaIsCutOffAndPlaysOn) {
  XSession x(640, 480);
  x.StartGame(folder_.Path(), {"SDL_AUDIODRIVER=dummy"});
  Load(0);
  // Centring gives a negative corner here, (640 - 800) / 2 = -80 and (480 - 600) / 2 = -60, so
  // pixel (80, 60) of the game area lands at the screen's (0, 0).
  EXPECT_EQ(AwaitFrame(x, -80, -60), 0) << "the middle 640 x 480 of the game area";
  ExpectOneStep(x, -80, -60);
  x.Keys({"Escape"});
  EXPECT_EQ(x.WaitForExit(10), 0);
}

// The sizes of the groups of touching aqua pixels in the game area at (left, top).
std::set<int> SparkleSizes(const TBitmap& screen, int left, int top) {
  std::vector<char> seen(static_cast<std::size_t>(FrameWidth) * FrameHeight, 0);
  // The range test comes first, and the fill below calls this before it indexes `seen`, so
  // neighbours beyond an edge are never looked up.
  auto aqua = [&](int x, int y) {
    return x >= 0 && y >= 0 && x < FrameWidth && y < FrameHeight &&
           screen.Pixel(left + x, top + y) == Aqua;
  };
  std::set<int> sizes;
  for (int y = 0; y < FrameHeight; ++y) {
    for (int x = 0; x < FrameWidth; ++x) {
      if (seen[y * FrameWidth + x] || !aqua(x, y)) continue;
      int size = 0;
      std::vector<std::pair<int, int>> todo = {{x, y}};
      // Marked when queued, not when taken out, so a pixel with several queued neighbours is still
      // counted once.
      seen[y * FrameWidth + x] = 1;
      while (!todo.empty()) {
        const auto [cx, cy] = todo.back();
        todo.pop_back();
        ++size;
        // Diagonal neighbours count as touching. A plus of five pixels is met at its top, which
        // queues the three of the middle row; the bottom one follows from those, giving size 5.
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx)
            if (aqua(cx + dx, cy + dy) && !seen[(cy + dy) * FrameWidth + cx + dx]) {
              seen[(cy + dy) * FrameWidth + cx + dx] = 1;
              todo.push_back({cx + dx, cy + dy});
            }
      }
      sizes.insert(size);
    }
  }
  return sizes;
}

TEST_F(GameOnScreen, SparklesTwinkleAndMoveOverAnUnchangedFrame) {
  XSession x(1024, 768);
  x.StartGame(folder_.Path(), {"SDL_AUDIODRIVER=dummy"});
  Load(0);
  ASSERT_EQ(AwaitFrame(x, 112, 84), 0);
  // No key is pressed until the loop ends, so one expected frame serves for each shot.
  const auto expected = ExpectedFrame();
  std::set<int> sizes;
  std::set<std::pair<int, int>> firstSparkles;
  int changed = 0;
  const auto allSizesSeen = [&sizes] {
    for (int size : {1, 5, 13, 21})
      if (!sizes.count(size)) return false;
    return true;
  };
  // Shots until sparkles have shown at each of their sizes, from a point to the full star, and
  // the picture of them has changed ten times: some two seconds of play, longer on a busy
  // machine, which is why the limit is far beyond that.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  for (int shot = 0;
       !(allSizesSeen() && changed >= 10) && std::chrono::steady_clock::now() < deadline; ++shot) {
    const auto screen = x.Screenshot();
    EXPECT_EQ(Mismatches(*screen, *expected, 112, 84, true), 0) << "shot " << shot;
    const std::set<int> now = SparkleSizes(*screen, 112, 84);
    sizes.insert(now.begin(), now.end());
    std::set<std::pair<int, int>> aqua;
    for (int y = 0; y < FrameHeight; ++y)
      for (int px = 0; px < FrameWidth; ++px)
        if (screen->Pixel(112 + px, 84 + y) == Aqua) aqua.insert({px, y});
    if (shot == 0) firstSparkles = aqua;
    // Compares with shot 0, not with the shot before. Shot 0 itself adds nothing, so ten changes
    // take at least 11 shots.
    changed += aqua != firstSparkles;
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
  }
  // The loop also ends at the deadline, so both conditions are checked again here, naming each
  // size not seen.
  for (int size : {1, 5, 13, 21}) EXPECT_TRUE(sizes.count(size)) << "no sparkle of " << size;
  EXPECT_GE(changed, 10);
  x.Keys({"Escape"});
  EXPECT_EQ(x.WaitForExit(10), 0);
}

// The X key names of a stored solution's moves.
std::vector<std::string> SolutionKeys(std::string_view moves) {
  std::vector<std::string> keys;
  for (char move : moves) {
    const Arrow* arrow = ArrowFor(move);
    // Records a failure and carries on, so the remaining moves are still turned into keys.
    if (arrow == nullptr)
      ADD_FAILURE() << "not a move: '" << move << "'";
    else
      keys.push_back(arrow->Name);
  }
  return keys;
}

TEST_F(GameOnScreen, SolvingTheFirstLevelBringsTheSecondAndQuittingKeepsIt) {
  XSession x(1024, 768);
  x.StartGame(folder_.Path(), {"SDL_AUDIODRIVER=dummy"});
  Load(0);
  ASSERT_EQ(AwaitFrame(x, 112, 84), 0) << "level 1";
  x.Keys(SolutionKeys(LevelSolutions[0]));
  // The expected board skips the moves and goes straight to level 2 as it starts.
  Load(1);
  EXPECT_EQ(AwaitFrame(x, 112, 84), 0) << "level 2 after the last chest of level 1";
  x.Keys({"Escape"});
  EXPECT_EQ(x.WaitForExit(10), 0);
  EXPECT_EQ(Progress(), (std::vector<char>{1, 0, 0, 0}));
}

TEST_F(GameOnScreen, ACloseRequestWritesTheProgressToo) {
  // One byte is enough to resume at level 3; the end writes the full four.
  WriteProgress({2});
  XSession x(1024, 768);
  x.StartGame(folder_.Path(), {"SDL_AUDIODRIVER=dummy"});
  Load(2);
  EXPECT_EQ(AwaitFrame(x, 112, 84), 0) << "level 3 from a one-byte file";
  x.TerminateGame();
  EXPECT_EQ(x.WaitForExit(10), 0);
  EXPECT_EQ(Progress(), (std::vector<char>{2, 0, 0, 0}));
}

}  // namespace
