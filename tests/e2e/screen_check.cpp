// SPDX-License-Identifier: MIT
#include "tests/e2e/screen_check.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "puzzle/board.h"
#include "puzzle/move.h"
#include "tests/unit/support/squares.h"

namespace {
// Draws the board held in the test's own copy of the game state and polls screenshots of the
// running game until both agree. WalkOneStep moves the keeper on that copy and names the matching
// key, so the caller must send that key before waiting again. CurrentLevel and ResetGame have to
// set up the copy first.
constexpr TColor Aqua = RGB(0, 255, 255);
}

const BuiltInPictures& Pictures() {
  static const BuiltInPictures pictures;
  return pictures;
}

std::unique_ptr<TBitmap> ExpectedFrame() {
  auto frame = std::make_unique<TBitmap>(FrameWidth, FrameHeight);
  frame->Canvas()->Brush.Color = clBlack;
  ComposeScene(*frame, Pictures().Frame());
  return frame;
}

int Mismatches(const TBitmap& screen, const TBitmap& frame, int left, int top, bool margins) {
  const TBitmap& brick = *Pictures().Image("Im_Kir").Picture();
  int wrong = 0;
  for (int y = 0; y < screen.Height(); ++y) {
    for (int x = 0; x < screen.Width(); ++x) {
      const int fx = x - left;
      const int fy = y - top;
      const TColor seen = screen.Pixel(x, y);
      // Only pixels on the screen are visited: with left at -10, the frame's first ten columns are
      // never compared.
      if (fx >= 0 && fx < FrameWidth && fy >= 0 && fy < FrameHeight)
        wrong += seen != frame.Pixel(fx, fy) && seen != Aqua;
      else if (margins)
        wrong += seen != brick.Pixel(x % 14, y % 14);
    }
  }
  return wrong;
}

int AwaitFrame(XSession& x, int left, int top, bool margins) {
  const auto expected = ExpectedFrame();
  // Stays -1 if the game has ended before the first screenshot, so a caller expecting 0 still
  // fails.
  int wrong = -1;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  while (std::chrono::steady_clock::now() < deadline && x.GameRunning()) {
    wrong = Mismatches(*x.Screenshot(), *expected, left, top, margins);
    if (wrong == 0) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return wrong;
}

bool AwaitBricks(XSession& x) {
  const TBitmap& brick = *Pictures().Image("Im_Kir").Picture();
  const auto shows = [&](const TBitmap& screen) {
    for (int y = 0; y < brick.Height(); ++y)
      for (int c = 0; c < brick.Width(); ++c)
        if (screen.Pixel(c, y) != brick.Pixel(c, y)) return false;
    return true;
  };
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline && x.GameRunning()) {
    if (shows(*x.Screenshot())) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

std::string WalkOneStep() {
  const Arrow* arrow = ArrowOntoFloor(LevelBoards[CurrentLevel], KeeperSquare());
  if (arrow == nullptr) return "";
  const Square to = arrow->Beside(KeeperSquare());
  // TryMove takes no arguments, so the target square has to be in place before the call.
  TargetCol = to.Col;
  TargetRow = to.Row;
  TryMove();
  return arrow->Name;
}

void ExpectOneStep(XSession& x, int left, int top, bool margins) {
  const std::string key = WalkOneStep();
  ASSERT_FALSE(key.empty()) << "the keeper is walled in";
  x.Keys({key});
  EXPECT_EQ(AwaitFrame(x, left, top, margins), 0) << "the keeper one square on after " << key;
}

int StepHeardThenEscape(XSession& x, const std::filesystem::path& recording,
                        const disk_audio::Samples& step) {
  CurrentLevel = 0;
  ResetGame();
  // The 800 x 600 frame centred on 1024 x 768: 1024 / 2 - 400 = 112 and 768 / 2 - 300 = 84. EXPECT
  // rather than ASSERT, which cannot return from an int function; after a mismatch Escape is still
  // sent.
  EXPECT_EQ(AwaitFrame(x, 112, 84), 0) << "level 1 at (112, 84) among the bricks";
  ExpectOneStep(x, 112, 84);
  EXPECT_TRUE(disk_audio::AwaitHeard(recording, step, [&] { return x.GameRunning(); }))
      << "the step was not the tree's hod.wav";
  x.Keys({"Escape"});
  return x.WaitForExit(10);
}
