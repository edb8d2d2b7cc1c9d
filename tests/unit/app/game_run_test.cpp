// SPDX-License-Identifier: MIT
// The whole program in process, on SDL's dummy video driver: the real start-up, event loop,
// timers and keys, driven from the loop's idle moments.
#include "tests/unit/support/game_run.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "app/entry.h"
#include "app/upelmar.h"
#include "display/compositor.h"
#include "platform/application.h"
#include "platform/exception.h"
#include "puzzle/board.h"
#include "puzzle/levels.h"

namespace {

TColor WindowPixel(int x, int y) {
  const TPixelView view = Application->WindowSystem().WindowPixels();
  return view.Row(y)[x] & 0xFFFFFF;
}

// True when the window shows BackBuffer at GameBox's place.
bool WindowShowsBackBuffer() {
  for (int y = 0; y < FrameHeight; y += 7)
    for (int x = 0; x < FrameWidth; x += 3)
      if (WindowPixel(112 + x, 84 + y) != BackBuffer->Pixel(x, y)) return false;
  return true;
}

// True when the whole window shows the brick tile repeated from its top-left corner.
bool WindowShowsBricks() {
  const TBitmap& brick = *Form1->Im_Kir->Picture();
  for (int y = 0; y < 768; y += 3)
    for (int x = 0; x < 1024; x += 5)
      if (WindowPixel(x, y) != brick.Pixel(x % 14, y % 14)) return false;
  return true;
}

// From now on every frame tick adds one to `ticks`.
void CountFrameTicks(int& ticks) {
  auto tick = Form1->GameTimer->OnTimer;
  Form1->GameTimer->OnTimer = [&ticks, tick](TObject* s) {
    ++ticks;
    tick(s);
  };
}

class GameRun : public testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }

  int Play(std::vector<Step> steps) {
    return PlaySteps(std::move(steps), std::chrono::seconds(20));
  }

  std::vector<std::uint8_t> ProgressBytes() {
    std::ifstream in("ur.dat", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  void WriteProgressBytes(std::vector<std::uint8_t> bytes) {
    std::ofstream out("ur.dat", std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
  }

  ScratchFolder folder_{"pelmar-run"};
};

bool Always() {
  return true;
}

// The entry routine's steps one by one, so the test can watch the two timers' first ticks.
TEST_F(GameRun, StartsUpInOrderAndShowsFramesCentredOnTheScreen) {
  Application->Initialize();
  Application->Title = "Pelmar v1.0";
  Application->CreateForm(Form1);
  // FormCreate has run: the game area is placed, BackBuffer black, the level loaded; nothing
  // is drawn and the frame timer is off.
  EXPECT_EQ(Form1->WindowState, wsMaximized);
  EXPECT_EQ(Form1->GameBox->Left(), 1024 / 2 - 400);
  EXPECT_EQ(Form1->GameBox->Top(), 768 / 2 - 300);
  EXPECT_EQ(Form1->GameBox->Width(), 800);
  EXPECT_EQ(Form1->GameBox->Height(), 600);
  EXPECT_EQ(BackBuffer->Width(), 800);
  EXPECT_EQ(BackBuffer->Height(), 600);
  EXPECT_EQ(BackBuffer->Pixel(400, 300), clBlack);
  EXPECT_EQ(LevelBoards[0], LevelTemplates[0]);
  EXPECT_TRUE(Form1->Tim_Creat->Enabled());
  EXPECT_FALSE(Form1->GameTimer->Enabled());

  int startTicks = 0;
  int frameTicks = 0;
  auto startUp = Form1->Tim_Creat->OnTimer;
  Form1->Tim_Creat->OnTimer = [&, startUp](TObject* s) {
    if (startTicks++ == 0) {
      // The window is shown and bare: silver everywhere, no background picture yet.
      EXPECT_EQ(Form1->Im_Fon->Picture(), nullptr);
      EXPECT_EQ(WindowPixel(0, 0), clSilver);
      EXPECT_EQ(WindowPixel(512, 384), clSilver);
      EXPECT_EQ(WindowPixel(1023, 767), clSilver);
    }
    startUp(s);
  };
  auto frame = Form1->GameTimer->OnTimer;
  Form1->GameTimer->OnTimer = [&, frame](TObject* s) {
    if (frameTicks++ == 0) {
      // Before the first frame the whole window shows bricks, the game area too.
      ASSERT_NE(Form1->Im_Fon->Picture(), nullptr);
      EXPECT_EQ(Form1->Im_Fon->Picture()->Width(), 1024);
      EXPECT_EQ(Form1->Im_Fon->Picture()->Height(), 768);
      EXPECT_TRUE(WindowShowsBricks());
    }
    frame(s);
    if (frameTicks == 3) {
      EXPECT_TRUE(WindowShowsBackBuffer());
      // The margin keeps its bricks.
      EXPECT_EQ(WindowPixel(111, 83), Form1->Im_Kir->Picture()->Pixel(111 % 14, 83 % 14));
      Form1->Close();
    }
  };
  Application->Run();
  EXPECT_EQ(startTicks, 1);
  EXPECT_EQ(frameTicks, 3);
  DestroyApplication();
  Form1 = nullptr;
}

TEST_F(GameRun, KeysActAtOnceAndShowAtTheNextTick) {
  int ticks = 0;
  int keeperCol = 0;
  int keeperRow = 0;
  int keeperX = 0;
  int keeperY = 0;
  bool keyPushed = false;
  bool movedBeforeTheTick = false;
  bool shownBeforeTheTick = true;
  // Finds an arrow the keeper can walk: a floor square next to it.
  SDL_Keycode arrow = SDLK_UNKNOWN;
  Play({
      {"the first frames", [] { return Form1->GameTimer->Enabled(); },
       [&] {
         auto tick = Form1->GameTimer->OnTimer;
         Form1->GameTimer->OnTimer = [&, tick](TObject* s) {
           if (keyPushed && ticks == 0) {
             // The first tick after the key: the keeper has moved already, and the screen
             // does not show it yet.
             movedBeforeTheTick = KeeperCol != keeperCol || KeeperRow != keeperRow;
             shownBeforeTheTick = WindowPixel(112 + keeperX + 10, 84 + keeperY + 10) ==
                                  Form1->ImBit->Picture()->Pixel(110, 10);
           }
           ++ticks;
           tick(s);
         };
       }},
      {"a frame", [&] { return ticks >= 1; },
       [&] {
         keeperCol = KeeperCol;
         keeperRow = KeeperRow;
         const Arrow* free = ArrowOntoFloor(LevelBoards[CurrentLevel], KeeperSquare());
         ASSERT_NE(free, nullptr);
         arrow = SdlKey(*free);
         CellOrigin(KeeperCol + free->Dx, KeeperRow + free->Dy, keeperX, keeperY);
         ticks = 0;
         keyPushed = true;
         PushKey(arrow, KMOD_LSHIFT);  // modifiers make no difference
       }},
      {"the next tick", [&] { return ticks >= 1; },
       [&] {
         EXPECT_TRUE(movedBeforeTheTick) << "the key must act at once, before the next tick";
         EXPECT_FALSE(shownBeforeTheTick) << "a move shows with the next frame, not before";
         EXPECT_TRUE(WindowShowsBackBuffer());
         // The keeper tile at its new square; a sparkle may have turned a pixel aqua.
         for (int dy = 0; dy < 20; ++dy) {
           for (int dx = 0; dx < 20; ++dx) {
             const TColor seen = WindowPixel(112 + keeperX + dx, 84 + keeperY + dy);
             if (seen == RGB(0, 255, 255)) continue;
             EXPECT_EQ(seen, Form1->ImBit->Picture()->Pixel(100 + dx, dy)) << dx << "," << dy;
           }
         }
         PushKey(SDLK_RETURN);  // Enter: the level starts again
       }},
      {"Enter handled", [&] { return KeeperCol == keeperCol && KeeperRow == keeperRow; },
       [&] { EXPECT_EQ(LevelBoards[CurrentLevel], LevelTemplates[CurrentLevel]); }},
  });
}

// With NumLock off the keypad's 4, 6, 8 and 2 walk like the arrows; with it on they are digits.
TEST_F(GameRun, TheKeypadWalksWithNumLockOffOnly) {
  const struct {
    SDL_Keycode Key;
    int Dx, Dy;
  } keypad[] = {{SDLK_KP_4, -1, 0}, {SDLK_KP_6, 1, 0}, {SDLK_KP_8, 0, -1}, {SDLK_KP_2, 0, 1}};
  SDL_Keycode key = SDLK_UNKNOWN;
  int col = 0;
  int row = 0;
  Play({
      {"the first frame", [] { return Form1->GameTimer->Enabled(); },
       [&] {
         for (const auto& k : keypad) {
           const CellCode there = LevelBoards[CurrentLevel][KeeperRow + k.Dy][KeeperCol + k.Dx];
           if (there == CellFloor || there == CellGoal) {
             key = k.Key;
             col = KeeperCol + k.Dx;
             row = KeeperRow + k.Dy;
           }
         }
         ASSERT_NE(key, SDLK_UNKNOWN);
         PushKey(key, KMOD_NUM);
       }},
      {"the digit", Always,
       [&] {
         EXPECT_EQ(LevelBoards[CurrentLevel], LevelTemplates[CurrentLevel])
             << "a digit does nothing";
         PushKey(key);
       }},
      {"the keypad arrow", Always,
       [&] {
         EXPECT_EQ(KeeperCol, col);
         EXPECT_EQ(KeeperRow, row);
         // Nothing in the game uses the mouse: its pointer is not over the board.
         EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
       }},
  });
}

TEST_F(GameRun, EscapeEndsTheRunAndTheNextRunResumesTheLevel) {
  WriteProgressBytes({3, 0, 0, 0});
  EXPECT_EQ(Play({{"level 4 loaded", Always, [] { EXPECT_EQ(CurrentLevel, 3); }}}), 0);
  EXPECT_EQ(ProgressBytes(), (std::vector<std::uint8_t>{3, 0, 0, 0}));
  // Delete starts over from level 1, and that is what the file keeps.
  EXPECT_EQ(Play({{"level 4 again", Always,
                   [] {
                     EXPECT_EQ(CurrentLevel, 3);
                     PushKey(SDLK_DELETE, KMOD_LCTRL);
                   }},
                  {"Delete handled", [] { return CurrentLevel == 0; },
                   [] { EXPECT_EQ(LevelBoards[0], LevelTemplates[0]); }}}),
            0);
  EXPECT_EQ(ProgressBytes(), (std::vector<std::uint8_t>{0, 0, 0, 0}));
}

TEST_F(GameRun, ACloseRequestEndsTheRunLikeEscape) {
  WriteProgressBytes({5, 0, 0, 0});
  Play({{"the window up", Always, [] {
           SDL_Event quit{};
           quit.type = SDL_QUIT;
           SDL_PushEvent(&quit);
         }}});
  EXPECT_EQ(ProgressBytes(), (std::vector<std::uint8_t>{5, 0, 0, 0}));
}

TEST_F(GameRun, AnExposedWindowShowsBricksUntilTheNextTick) {
  int ticks = 0;
  Play({
      {"frames running", [] { return Form1->GameTimer->Enabled(); },
       [&] { CountFrameTicks(ticks); }},
      {"a frame", [&] { return ticks >= 2; },
       [&] {
         // Stop the frames for a moment and let the window system ask for a repaint.
         Form1->GameTimer->SetEnabled(false);
         SDL_Event expose{};
         expose.type = SDL_WINDOWEVENT;
         expose.window.event = SDL_WINDOWEVENT_EXPOSED;
         SDL_PushEvent(&expose);
       }},
      {"the repaint", [] { return !Form1->Invalid(); },
       [&] {
         EXPECT_EQ(WindowPixel(112 + 400, 84 + 300),
                   Form1->Im_Kir->Picture()->Pixel((112 + 400) % 14, (84 + 300) % 14));
         ticks = 0;
         Form1->GameTimer->SetEnabled(true);
       }},
      {"the next tick", [&] { return ticks >= 1; }, [] { EXPECT_TRUE(WindowShowsBackBuffer()); }},
  });
}

TEST_F(GameRun, AnExceptionInAHandlerIsShownAndThePlayGoesOn) {
  int ticks = 0;
  testing::internal::CaptureStderr();
  Play({
      {"frames running", [] { return Form1->GameTimer->Enabled(); },
       [&] {
         auto tick = Form1->GameTimer->OnTimer;
         Form1->GameTimer->OnTimer = [&ticks, tick](TObject* s) {
           // The second tick fails half-way, as a failing draw would.
           if (++ticks == 2) throw Exception("the drawing failed");
           tick(s);
         };
       }},
      {"ticks after the failing one", [&] { return ticks >= 4; }, [] {}},
  });
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("the drawing failed"), std::string::npos) << said;
}

TEST(NoDisplay, TheProgramSaysSoAndEndsWithZero) {
  unsetenv("SDL_VIDEODRIVER");
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  testing::internal::CaptureStderr();
  EXPECT_EQ(PelmarMain(), 0);
  const std::string said = testing::internal::GetCapturedStderr();
  DestroyApplication();
  Form1 = nullptr;
  EXPECT_NE(said.find("display"), std::string::npos) << said;
  setenv("SDL_VIDEODRIVER", "dummy", 1);
}

}  // namespace
