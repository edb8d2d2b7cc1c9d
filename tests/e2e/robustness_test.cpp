// SPDX-License-Identifier: MIT
// The real game binary where its surroundings are not what it expects: no sound device, no
// Muzik folder, a folder where the progress file should be, and a screen smaller than the game
// area. In each it starts, shows level 1, lets the keeper walk, takes Enter and Delete, and ends
// with exit code 0 on Escape.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "puzzle/board.h"
#include "tests/e2e/screen_check.h"
#include "tests/unit/support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

struct Surroundings {
  const char* Name;
  int ScreenWidth;
  int ScreenHeight;
  const char* AudioDriver;  // SDL_AUDIODRIVER
  bool Muzik;               // the sound folder is there
  bool ProgressIsAFolder;   // "ur.dat" is a folder
};

void PrintTo(const Surroundings& s, std::ostream* os) {
  *os << s.Name;
}

class Robustness : public testing::TestWithParam<Surroundings> {
 protected:
  void SetUp() override {
    const Surroundings& s = GetParam();
    if (s.Muzik) fs::copy(PELMAR_SOUND_DIR, folder_ / "Muzik");
    if (s.ProgressIsAFolder) fs::create_directories(folder_ / "ur.dat");
    CurrentLevel = 0;
    ResetGame();
  }

  // Waits until the screen shows the current board in its middle; the mismatches last seen.
  static int AwaitFrame(XSession& x) {
    return ::AwaitFrame(x, GetParam().ScreenWidth / 2 - FrameWidth / 2,
                        GetParam().ScreenHeight / 2 - FrameHeight / 2, false);
  }

  ScratchFolder folder_{"pelmar-robust", ScratchFolder::Stay};
};

TEST_P(Robustness, StartsShowsLevelOnePlaysAndEndsCleanly) {
  const Surroundings& s = GetParam();
  XSession x(s.ScreenWidth, s.ScreenHeight);
  x.StartGame(folder_.Path(), {std::string("SDL_AUDIODRIVER=") + s.AudioDriver});
  ASSERT_EQ(AwaitFrame(x), 0) << "level 1 in the middle of the screen";
  // Enter starts the level again, Delete the game: each brings level 1 back as it starts from a
  // board a step away from it, so that the key, not a missed step, is what shows level 1.
  for (const char* restart : {"Return", "Delete"}) {
    SCOPED_TRACE(restart);
    const std::string key = WalkOneStep();
    ASSERT_FALSE(key.empty());
    x.Keys({key});
    ASSERT_EQ(AwaitFrame(x), 0) << "the keeper one square on after " << key;
    ResetGame();
    x.Keys({restart});
    EXPECT_EQ(AwaitFrame(x), 0) << "level 1 again";
  }
  EXPECT_TRUE(x.GameRunning());
  x.Keys({"Escape"});
  EXPECT_EQ(x.WaitForExit(10), 0);
  if (s.ProgressIsAFolder) {
    EXPECT_TRUE(fs::is_directory(folder_ / "ur.dat"));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Surroundings, Robustness,
    testing::Values(
        // SDL knows no driver of that name, so no sound device opens: the game plays silent.
        Surroundings{"NoSoundDevice", 1024, 768, "none", true, false},
        // Every cue's file is missing: the stand-in chime plays instead.
        Surroundings{"NoMuzikFolder", 1024, 768, "dummy", false, false},
        // The progress file cannot be read or written: level 1, and the folder stays.
        Surroundings{"ProgressFileIsAFolder", 1024, 768, "dummy", true, true},
        // The middle 640 x 480 of the game area shows; the rest is cut off.
        Surroundings{"SmallScreen640x480", 640, 480, "dummy", true, false}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
