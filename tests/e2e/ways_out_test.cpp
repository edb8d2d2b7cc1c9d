// SPDX-License-Identifier: MIT
// Every way the game can be ended from outside while it plays: the signals a terminal, a
// session or a user sends, and the X server going away (the player logging out). Each ends
// with exit code 0 and keeps the level that was being played, not the one it started with.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "puzzle/board.h"
#include "tests/e2e/screen_check.h"
#include "tests/unit/support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

struct WayOut {
  const char* Name;
  void (*End)(XSession& x);
};

void PrintTo(const WayOut& w, std::ostream* os) {
  *os << w.Name;
}

class WaysOut : public testing::TestWithParam<WayOut> {
 protected:
  void SetUp() override {
    const char level4[] = {3, 0, 0, 0};
    std::ofstream(folder_.Path() / "ur.dat", std::ios::binary).write(level4, 4);
  }

  std::vector<char> Progress() {
    std::ifstream in(folder_.Path() / "ur.dat", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  ScratchFolder folder_{"pelmar-ways-out", ScratchFolder::Stay};
};

TEST_P(WaysOut, KeepTheLevelPlayedAndEndWithZero) {
  XSession x(1024, 768);
  x.StartGame(folder_.Path(), {"SDL_AUDIODRIVER=dummy"});
  CurrentLevel = 3;
  ResetGame();
  ASSERT_EQ(AwaitFrame(x, 112, 84), 0) << "level 4, as the progress file says";
  // Delete starts over from level 1: that is what must be kept, not the 4 read at start-up.
  x.Keys({"Delete"});
  CurrentLevel = 0;
  ResetGame();
  ASSERT_EQ(AwaitFrame(x, 112, 84), 0) << "level 1 after Delete";
  GetParam().End(x);
  EXPECT_EQ(x.WaitForExit(10), 0);
  EXPECT_EQ(Progress(), (std::vector<char>{0, 0, 0, 0}));
}

INSTANTIATE_TEST_SUITE_P(Ends, WaysOut,
                         testing::Values(
                             // The terminal the game was started from is closed.
                             WayOut{"Hangup", [](XSession& x) { x.SignalGame(SIGHUP); }},
                             // Ctrl+C in that terminal.
                             WayOut{"Interrupt", [](XSession& x) { x.SignalGame(SIGINT); }},
                             // kill, or the session ending.
                             WayOut{"Terminate", [](XSession& x) { x.SignalGame(SIGTERM); }},
                             // The player logs out: the X server shuts down under the game.
                             WayOut{"XServerShutDown", [](XSession& x) { x.StopServer(SIGTERM); }},
                             // The X server dies at once, without a word to its clients.
                             WayOut{"XServerKilled", [](XSession& x) { x.StopServer(SIGKILL); }}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
