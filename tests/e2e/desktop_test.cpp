// SPDX-License-Identifier: MIT
// The real game binary on the desktop's other parts: a Wayland compositor, the screen saver, a
// second copy started beside the first, and a FIFO where the progress file should be.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "puzzle/board.h"
#include "tests/e2e/screen_check.h"
#include "tests/e2e/screen_saver.h"
#include "tests/unit/support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

class Desktop : public testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(folder_ / "play");
    fs::copy(PELMAR_SOUND_DIR, folder_ / "play" / "Muzik");
    CurrentLevel = 0;
    ResetGame();
  }

  fs::path Play() const { return folder_ / "play"; }
  std::string Read(const fs::path& file) const {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  ScratchFolder folder_{"pelmar-desktop", ScratchFolder::Stay};
};

TEST_F(Desktop, OnWaylandTheGamePlaysFullScreenAndSaves) {
  XSession x(1024, 768);
  x.StartWayland();
  x.StartGame(Play(), {"SDL_AUDIODRIVER=dummy"}, folder_ / "stderr");
  ASSERT_EQ(AwaitFrame(x, 112, 84), 0) << "level 1 centred, bricks over the whole screen";
  ExpectOneStep(x, 112, 84);
  x.Keys({"Escape"});
  EXPECT_EQ(x.WaitForExit(10), 0);
  EXPECT_EQ(Read(Play() / "ur.dat"), std::string(4, '\0'));
  EXPECT_EQ(Read(folder_ / "stderr"), "") << "a clean start and end on Wayland";
}

// Where no window surface can be had (here: the one Wayland needs, forbidden from outside), the
// game says so and ends rather than running on unseen.
TEST_F(Desktop, WithoutAWindowSurfaceTheGameSaysSoAndEnds) {
  XSession x(1024, 768);
  x.StartWayland();
  x.StartGame(Play(), {"SDL_AUDIODRIVER=dummy", "SDL_FRAMEBUFFER_ACCELERATION=0"},
              folder_ / "stderr");
  EXPECT_EQ(x.WaitForExit(20), 0);
  EXPECT_NE(Read(folder_ / "stderr").find("Cannot draw in the window"), std::string::npos)
      << Read(folder_ / "stderr");
}

// The screen saver comes as for any other window: the game holds nothing off.
TEST_F(Desktop, TheScreenSaverComesWhileTheGameIsIdle) {
  XSession x(1024, 768);
  ScreenSaver saver(x.Display(), 2);
  x.StartGame(Play(), {"SDL_AUDIODRIVER=dummy"});
  ASSERT_EQ(AwaitFrame(x, 112, 84), 0);
  bool on = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!on && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    on = saver.On();
  }
  EXPECT_TRUE(on) << "the screen saver never came on with a 2 s timeout";
  EXPECT_TRUE(x.GameRunning());
  x.TerminateGame();
  EXPECT_EQ(x.WaitForExit(10), 0);
}

TEST_F(Desktop, ASecondCopyInTheSameFolderEndsAndLeavesTheFirstAlone) {
  XSession x(1024, 768);
  x.StartGame(Play(), {"SDL_AUDIODRIVER=dummy"});
  ASSERT_EQ(AwaitFrame(x, 112, 84), 0);
  const pid_t first = x.Game();

  XSession second(800, 600);
  second.StartGame(Play(), {"SDL_AUDIODRIVER=dummy"}, folder_ / "stderr");
  EXPECT_EQ(second.WaitForExit(10), 0);
  EXPECT_NE(Read(folder_ / "stderr").find("another copy"), std::string::npos);

  // The first plays on.
  ExpectOneStep(x, 112, 84);

  // A copy that crashed holds nothing: the next start plays.
  kill(first, SIGKILL);
  x.WaitForExit(10);
  ResetGame();
  x.StartGame(Play(), {"SDL_AUDIODRIVER=dummy"});
  EXPECT_EQ(AwaitFrame(x, 112, 84), 0) << "a new start after the first was killed";
  x.Keys({"Escape"});
  EXPECT_EQ(x.WaitForExit(10), 0);
}

TEST_F(Desktop, AFifoAsTheProgressFileHoldsNothingUp) {
  ASSERT_EQ(mkfifo((Play() / "ur.dat").c_str(), 0600), 0);
  XSession x(1024, 768);
  x.StartGame(Play(), {"SDL_AUDIODRIVER=dummy"}, folder_ / "stderr");
  EXPECT_EQ(AwaitFrame(x, 112, 84), 0) << "level 1 shows";
  x.Keys({"Escape"});
  EXPECT_EQ(x.WaitForExit(10), 0) << "the end does not wait for a reader";
  EXPECT_TRUE(fs::is_fifo(Play() / "ur.dat"));
  EXPECT_NE(Read(folder_ / "stderr").find("not a regular file"), std::string::npos);
}

}  // namespace
