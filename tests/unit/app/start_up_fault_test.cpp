// SPDX-License-Identifier: MIT
// A start-up handler cut short by an exception before the sparkles are seeded: the memory for
// the frame buffer cannot be had. The exception is shown, and the game runs on: its frame ticks
// leave the sparkles that were never seeded alone.
#include <gtest/gtest.h>

#include <string>

#include "app/upelmar.h"
#include "display/sparkles.h"
#include "platform/application.h"
#include "tests/unit/support/allocation_fault.h"
#include "tests/unit/support/game_run.h"

namespace {

TEST(StartUpCutShort, ShowsTheExceptionAndTheFramesTickOn) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  ScratchFolder folder("pelmar-cut-short");
  // As at process start; an earlier test of this program may have seeded them.
  Sparkles = {};
  testing::internal::CaptureStderr();
  Application->Initialize();
  Application->Title = "Pelmar v1.0";
  {
    // The frame buffer's 800 x 600 pixels, the first large block FormCreate asks for.
    LargeAllocationsFail noMemory(std::size_t{1} << 20);
    Application->CreateForm(Form1);
  }
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("Pelmar: std::bad_alloc"), std::string::npos) << said;
  ASSERT_EQ(Sparkles[0].Frames[0].SourceCanvas, nullptr) << "cut short after the seeding";

  int ticks = 0;
  auto tick = Form1->GameTimer->OnTimer;
  Form1->GameTimer->OnTimer = [&ticks, tick](TObject* s) {
    tick(s);
    if (++ticks == 120) Form1->Close();
  };
  Application->Run();
  EXPECT_EQ(ticks, 120);
  EXPECT_EQ(Sparkles[0].Frames[0].SourceCanvas, nullptr);
  DestroyApplication();
  Form1 = nullptr;
}

}  // namespace
