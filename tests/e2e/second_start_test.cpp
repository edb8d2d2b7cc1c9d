// SPDX-License-Identifier: MIT
// The game started again while it runs, as a click on the menu entry does: under a window
// manager, with another window over the game or the game minimised, the running copy comes
// forward and takes the focus, and the second start ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "puzzle/board.h"
#include "tests/e2e/screen_check.h"
#include "tests/unit/support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

class SecondStart : public testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(Play());
    fs::copy(PELMAR_SOUND_DIR, Play() / "Muzik");
    CurrentLevel = 0;
    ResetGame();
    ASSERT_TRUE(x_.StartWindowManager());
    x_.StartGame(Play(), {"SDL_AUDIODRIVER=dummy"});
    ASSERT_EQ(AwaitFrame(x_, 112, 84), 0) << "level 1 on the screen";
    ASSERT_TRUE(Await([&] { return ActiveIsTheGame(); })) << "the game starts with the focus";
  }

  void TearDown() override {
    if (cover_ > 0) {
      kill(cover_, SIGTERM);
      WaitProgram(cover_);
    }
  }

  fs::path Play() const { return folder_ / "play"; }

  // What xdotool says of the window that has the focus ("getwindowpid", "getwindowname").
  std::string Active(const std::string& what) const {
    std::string said =
        Capture({"xdotool", "getactivewindow", what}, {"DISPLAY=" + x_.Display()}, false).output;
    while (!said.empty() && said.back() == '\n') said.pop_back();
    return said;
  }
  bool ActiveIsTheGame() const { return Active("getwindowpid") == std::to_string(x_.Game()); }

  template <class Condition>
  static bool Await(Condition condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (std::chrono::steady_clock::now() < deadline) {
      if (condition()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

  // A window of another program over the middle of the screen, which the window manager gives
  // the focus.
  void CoverTheGame() {
    cover_ = StartProgram({"xmessage", "-center", "a window over the game"},
                          {"DISPLAY=" + x_.Display()});
    ASSERT_TRUE(Await([&] { return Active("getwindowname") == "xmessage"; }))
        << "the other window has the focus";
    ASSERT_NE(Mismatches(*x_.Screenshot(), *ExpectedFrame(), 112, 84, true), 0)
        << "the other window covers the game";
  }

  // The game started again in its folder, as the menu starts it; its exit status and stderr.
  Outcome StartAgain() const {
    return Capture({"sh", "-c", "cd \"$1\" && exec \"$2\"", "sh", Play().string(), PELMAR_BINARY},
                   {"DISPLAY=" + x_.Display(), "SDL_AUDIODRIVER=dummy"}, true);
  }

  // The game has the focus again and shows the whole board; the second start said why it ended.
  void ExpectBroughtForward(const Outcome& second) {
    EXPECT_EQ(second.status, 0);
    EXPECT_EQ(second.output.rfind("Pelmar: another copy of the game is running", 0), 0)
        << second.output;
    EXPECT_EQ(std::count(second.output.begin(), second.output.end(), '\n'), 1) << second.output;
    EXPECT_TRUE(Await([&] { return ActiveIsTheGame(); }))
        << "the focus is on " << Active("getwindowname");
    EXPECT_EQ(AwaitFrame(x_, 112, 84), 0) << "the game's window is on top";
    EXPECT_TRUE(x_.GameRunning());
  }

  ScratchFolder folder_{"pelmar-second-start", ScratchFolder::Stay};
  XSession x_{1024, 768};
  pid_t cover_ = -1;
};

TEST_F(SecondStart, BringsTheGameFromBehindAnotherWindow) {
  CoverTheGame();
  ExpectBroughtForward(StartAgain());
  // Keys go to the game again.
  ExpectOneStep(x_, 112, 84);
  x_.Keys({"Escape"});
  EXPECT_EQ(x_.WaitForExit(10), 0);
}

TEST_F(SecondStart, RestoresTheMinimisedGame) {
  ASSERT_EQ(
      RunProgram({"xdotool", "getactivewindow", "windowminimize"}, {"DISPLAY=" + x_.Display()}), 0);
  ASSERT_TRUE(Await([&] {
    return !ActiveIsTheGame() && Mismatches(*x_.Screenshot(), *ExpectedFrame(), 112, 84, true) != 0;
  })) << "the game is minimised";
  ExpectBroughtForward(StartAgain());
  ExpectOneStep(x_, 112, 84);
  x_.Keys({"Escape"});
  EXPECT_EQ(x_.WaitForExit(10), 0);
}

// Behind another window and started again twice: each start brings it forward, so a request
// is not taken once and lost.
TEST_F(SecondStart, BringsTheGameForwardEachTime) {
  for (int time = 1; time <= 2; ++time) {
    SCOPED_TRACE("start " + std::to_string(time + 1));
    CoverTheGame();
    ExpectBroughtForward(StartAgain());
    kill(cover_, SIGTERM);
    WaitProgram(cover_);
    cover_ = -1;
  }
}

// Weston offers programs no activation: the request changes nothing there, and the game plays
// on as before and says nothing of it.
TEST(SecondStartOnWayland, LeavesTheGamePlaying) {
  ScratchFolder folder("pelmar-second-start", ScratchFolder::Stay);
  fs::create_directories(folder / "play");
  fs::copy(PELMAR_SOUND_DIR, folder / "play" / "Muzik");
  CurrentLevel = 0;
  ResetGame();
  XSession x(1024, 768);
  x.StartWayland();
  x.StartGame(folder / "play", {"SDL_AUDIODRIVER=dummy"}, folder / "stderr");
  ASSERT_EQ(AwaitFrame(x, 112, 84), 0);
  // The second start needs no display of its own to find the first.
  const Outcome second = Capture(
      {"sh", "-c", "cd \"$1\" && exec \"$2\"", "sh", (folder / "play").string(), PELMAR_BINARY},
      {"DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR"}, true);
  EXPECT_EQ(second.status, 0);
  EXPECT_EQ(second.output.rfind("Pelmar: another copy of the game is running", 0), 0)
      << second.output;
  ExpectOneStep(x, 112, 84);
  x.Keys({"Escape"});
  EXPECT_EQ(x.WaitForExit(10), 0);
  std::ifstream said(folder / "stderr");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(said), {}), "");
}

}  // namespace
