// SPDX-License-Identifier: MIT
// The whole program from its entry routine to Escape on the headless back end: the real
// start-up, event loop, timers and keys, with the window drawn into memory and a clock that
// runs as fast as the program waits.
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
#include "puzzle/levels.h"
#include "tests/unit/support/scratch_folder.h"
#include "tests/unit/support/squares.h"

namespace {

// True when the window shows BackBuffer at GameBox's place.
bool WindowShowsBackBuffer() {
  const TBitmap& window = HeadlessWindow();
  const int left = Form1->GameBox->Left();
  const int top = Form1->GameBox->Top();
  for (int y = 0; y < FrameHeight; ++y)
    for (int x = 0; x < FrameWidth; ++x)
      if (window.Pixel(left + x, top + y) != BackBuffer->Pixel(x, y)) return false;
  return true;
}

TEST(HeadlessRun, PlaysFromStartToEscapeAndSaves) {
  ScratchFolder folder("pelmar-headless");
  std::ofstream("ur.dat", std::ios::binary).write("\x02\0\0\0", 4);
  SetHeadlessScreen(1280, 1024);
  int frames = 0;
  Square walkedTo;
  Application->OnIdle = [&] {
    if (!Form1->GameTimer->Enabled()) return;
    ++frames;
    if (frames == 3) {
      EXPECT_EQ(CurrentLevel, 2) << "the stored level";
      EXPECT_EQ(Form1->GameBox->Left(), 240);
      EXPECT_EQ(Form1->GameBox->Top(), 212);
      const Arrow* arrow = ArrowOntoFloor(LevelBoards[CurrentLevel], KeeperSquare());
      ASSERT_NE(arrow, nullptr);
      walkedTo = arrow->Beside(KeeperSquare());
      PushHeadlessEvent(WsEvent{WsEvent::KeyDown, arrow->Key});
    }
    if (frames == 6) {
      EXPECT_EQ(KeeperSquare(), walkedTo);
      EXPECT_TRUE(WindowShowsBackBuffer()) << "the frame with the keeper moved on the screen";
      PushHeadlessEvent(WsEvent{WsEvent::KeyDown, VK_ESCAPE});
    }
  };
  EXPECT_EQ(PelmarMain(), 0);
  DestroyApplication();
  Form1 = nullptr;
  SetHeadlessScreen(1024, 768);
  EXPECT_GE(frames, 6);
  std::ifstream in("ur.dat", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), std::string("\x02\0\0\0", 4));
}

}  // namespace
