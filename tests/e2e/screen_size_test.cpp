// SPDX-License-Identifier: MIT
// The screen changes size under the running game (a projector plugged in, xrandr): the window
// covers the new screen, bricks fill all of it and the game area is centred again, while the
// level goes on where it was. With and without a window manager, which resizes a full-screen
// window itself.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "puzzle/board.h"
#include "tests/e2e/screen_check.h"
#include "tests/unit/support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

struct Desktop {
  const char* Name;
  bool WindowManager;
};

void PrintTo(const Desktop& d, std::ostream* os) {
  *os << d.Name;
}

class NewScreenSize : public testing::TestWithParam<Desktop> {
 protected:
  ScratchFolder folder_{"pelmar-screen-size", ScratchFolder::Stay};
};

TEST_P(NewScreenSize, IsCoveredWithBricksAndTheGameAreaCentredAgain) {
  // Xvfb takes sizes up to the one it started with, and only once a client has asked for its
  // screen's configuration (as SDL does): the game starts on the largest.
  XSession x(1280, 1024);
  if (GetParam().WindowManager) {
    ASSERT_TRUE(x.StartWindowManager());
  }
  x.StartGame(folder_.Path(), {"SDL_AUDIODRIVER=dummy"});
  CurrentLevel = 0;
  ResetGame();
  ASSERT_EQ(AwaitFrame(x, 240, 212), 0) << "level 1 on 1280 x 1024";
  // A step taken, so that a level loaded again would show.
  const std::string key = WalkOneStep();
  ASSERT_FALSE(key.empty());
  x.Keys({key});
  ASSERT_EQ(AwaitFrame(x, 240, 212), 0) << "the keeper one square on";

  const struct {
    int Width, Height;
  } sizes[] = {{1024, 768}, {800, 600}, {1024, 768}, {1280, 1024}, {1025, 769}};
  for (const auto& size : sizes) {
    const std::string name = std::to_string(size.Width) + " x " + std::to_string(size.Height);
    ASSERT_TRUE(x.ResizeScreen(size.Width, size.Height)) << name;
    // Bricks over the whole screen outside the game area, the frame inside it.
    EXPECT_EQ(AwaitFrame(x, size.Width / 2 - 400, size.Height / 2 - 300), 0) << name;
    const auto screen = x.Screenshot();
    EXPECT_EQ(screen->Width(), size.Width);
    EXPECT_EQ(screen->Height(), size.Height);
  }
  x.Keys({"Escape"});
  EXPECT_EQ(x.WaitForExit(10), 0);
  std::ifstream in(folder_.Path() / "ur.dat", std::ios::binary);
  EXPECT_EQ(std::vector<char>(std::istreambuf_iterator<char>(in), {}),
            (std::vector<char>{0, 0, 0, 0}));
}

INSTANTIATE_TEST_SUITE_P(Desktops, NewScreenSize,
                         testing::Values(Desktop{"NoWindowManager", false},
                                         Desktop{"Openbox", true}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
