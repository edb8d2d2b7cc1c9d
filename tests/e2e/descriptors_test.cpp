// SPDX-License-Identifier: MIT
// The game started with its standard output or error closed, as some launchers start it, on a
// machine without a sound card, so that it has something to say on stderr. The descriptors the
// game or its libraries open next must not take those numbers: it shows level 1, ends on
// Escape with exit code 0 and keeps a progress file of four bytes.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "puzzle/board.h"
#include "tests/e2e/screen_check.h"
#include "tests/unit/support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

struct Closed {
  const char* Name;
  std::vector<int> Descriptors;
};

void PrintTo(const Closed& c, std::ostream* os) {
  *os << c.Name;
}

class ClosedDescriptors : public testing::TestWithParam<Closed> {
 protected:
  ScratchFolder folder_{"pelmar-closed-fds", ScratchFolder::Stay};
};

TEST_P(ClosedDescriptors, StillPlayAndEndOnEscape) {
  XSession x(1024, 768);
  // ALSA with no card: the "no sound" line goes to stderr.
  x.StartGame(folder_.Path(), {"SDL_AUDIODRIVER=alsa"}, {}, PELMAR_BINARY, GetParam().Descriptors);
  CurrentLevel = 0;
  ResetGame();
  ASSERT_EQ(AwaitFrame(x, 112, 84), 0) << "level 1 on the screen";
  for (int fd : GetParam().Descriptors) {
    const fs::path open = fs::path("/proc") / std::to_string(x.Game()) / "fd" / std::to_string(fd);
    std::error_code failed;
    EXPECT_EQ(fs::read_symlink(open, failed), "/dev/null") << "descriptor " << fd;
  }
  x.Keys({"Escape"});
  // It ends within a second when the machine is idle; the bound leaves room for a busy one.
  const auto pressed = std::chrono::steady_clock::now();
  EXPECT_EQ(x.WaitForExit(5), 0);
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - pressed);
  RecordProperty("ms_from_escape_to_exit", static_cast<int>(took.count()));
  std::ifstream in(folder_.Path() / "ur.dat", std::ios::binary);
  EXPECT_EQ(std::vector<char>(std::istreambuf_iterator<char>(in), {}),
            (std::vector<char>{0, 0, 0, 0}));
}

INSTANTIATE_TEST_SUITE_P(Launchers, ClosedDescriptors,
                         testing::Values(Closed{"StderrClosed", {2}},
                                         Closed{"StdoutAndStderrClosed", {1, 2}},
                                         Closed{"AllThreeClosed", {0, 1, 2}}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
