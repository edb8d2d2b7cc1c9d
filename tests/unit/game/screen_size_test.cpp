// SPDX-License-Identifier: MIT
// A new screen size under the running game, on the headless back end: the form lays itself out
// again as at start-up (the game area centred by the same halving, bricks over the whole new
// screen) while the level, the keeper's place and the progress go on untouched.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "app/entry.h"
#include "app/upelmar.h"
#include "display/compositor.h"
#include "platform/application.h"
#include "platform/headless.h"
#include "puzzle/board.h"
#include "tests/unit/support/scratch_folder.h"
#include "tests/unit/support/squares.h"

namespace {

struct ScreenSize {
  int Width, Height;
  int Left, Top;  // where the game area belongs
};

// Mismatching pixels of the window: the frame at the game area, bricks from the top-left
// corner everywhere else.
int WrongPixels() {
  const TBitmap& window = HeadlessWindow();
  const TBitmap& brick = *Form1->Im_Kir->Picture();
  const int left = Form1->GameBox->Left();
  const int top = Form1->GameBox->Top();
  int wrong = 0;
  for (int y = 0; y < window.Height(); ++y)
    for (int x = 0; x < window.Width(); ++x) {
      const bool inGame = x >= left && x < left + FrameWidth && y >= top && y < top + FrameHeight;
      const TColor expected =
          inGame ? BackBuffer->Pixel(x - left, y - top) : brick.Pixel(x % 14, y % 14);
      wrong += window.Pixel(x, y) != expected;
    }
  return wrong;
}

TEST(NewScreenSize, IsLaidOutAsAtStartUpAndThePlayGoesOn) {
  ScratchFolder folder("pelmar-screen-size");
  std::ofstream("ur.dat", std::ios::binary).write("\x01\0\0\0", 4);
  SetHeadlessScreen(1024, 768);
  const ScreenSize sizes[] = {
      {800, 600, 0, 0}, {1280, 1024, 240, 212}, {1025, 769, 112, 84}, {640, 480, -80, -60}};
  std::size_t next = 0;
  int frames = 0;
  Square keeper;
  Application->OnIdle = [&] {
    if (!Form1->GameTimer->Enabled()) return;
    ++frames;
    if (frames == 2) {
      // A step taken, so that a level loaded again would show.
      const Arrow* arrow = ArrowOntoFloor(LevelBoards[CurrentLevel], KeeperSquare());
      ASSERT_NE(arrow, nullptr);
      keeper = arrow->Beside(KeeperSquare());
      PushHeadlessEvent(WsEvent{WsEvent::KeyDown, arrow->Key});
    }
    // Every fourth frame the screen takes the next size; two frames later it is checked.
    if (frames >= 4 && frames % 4 == 0 && next < std::size(sizes)) {
      SetHeadlessScreen(sizes[next].Width, sizes[next].Height);
      PushHeadlessEvent(WsEvent{WsEvent::ScreenSize});
    }
    if (frames >= 6 && frames % 4 == 2 && next < std::size(sizes)) {
      const ScreenSize& s = sizes[next++];
      const std::string name = std::to_string(s.Width) + " x " + std::to_string(s.Height);
      EXPECT_EQ(Form1->GameBox->Left(), s.Left) << name;
      EXPECT_EQ(Form1->GameBox->Top(), s.Top) << name;
      ASSERT_NE(Form1->Im_Fon->Picture(), nullptr);
      EXPECT_EQ(Form1->Im_Fon->Picture()->Width(), s.Width) << name;
      EXPECT_EQ(Form1->Im_Fon->Picture()->Height(), s.Height) << name;
      EXPECT_EQ(HeadlessWindow().Width(), s.Width) << name;
      EXPECT_EQ(WrongPixels(), 0) << name;
      EXPECT_EQ(CurrentLevel, 1) << name;
      EXPECT_EQ(KeeperSquare(), keeper) << name;
    }
    if (next == std::size(sizes)) PushHeadlessEvent(WsEvent{WsEvent::KeyDown, VK_ESCAPE});
  };
  EXPECT_EQ(PelmarMain(), 0);
  DestroyApplication();
  Form1 = nullptr;
  SetHeadlessScreen(1024, 768);
  EXPECT_EQ(next, std::size(sizes));
  std::ifstream in("ur.dat", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), std::string("\x01\0\0\0", 4));
}

}  // namespace
