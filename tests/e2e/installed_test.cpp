// SPDX-License-Identifier: MIT
// The game as a player gets it: installed by `cmake --install` into a staging folder, the tree
// moved elsewhere, started from an empty folder the way a menu starts it, with a scratch HOME.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "puzzle/board.h"
#include "tests/e2e/screen_check.h"
#include "tests/unit/support/disk_audio.h"
#include "tests/unit/support/scratch_folder.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

std::vector<char> Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class InstalledGame : public testing::Test {
 protected:
  void SetUp() override {
    const fs::path stage = scratch_ / "stage";
    ASSERT_EQ(RunProgram({"cmake", "--install", PELMAR_BUILD_DIR, "--prefix", "/opt/pelmar"},
                         {"DESTDIR=" + stage.string()}),
              0);
    // Moved after the install, so nothing in it can lean on the prefix it was installed for.
    fs::rename(stage / "opt/pelmar", scratch_ / "moved");
    fs::remove_all(stage);
    start_ = scratch_ / "start";
    home_ = scratch_ / "home";
    fs::create_directories(start_);
    fs::create_directories(home_);
  }

  // Starts the installed game in the empty folder, HOME the scratch one, XDG_DATA_HOME unset
  // unless given.
  void Start(XSession& x, std::vector<std::string> env = {}) {
    env.insert(env.begin(), {"HOME=" + home_.string(), "XDG_DATA_HOME"});
    x.StartGame(start_, env, {}, (scratch_ / "moved/bin/pelmar").string());
  }

  ScratchFolder scratch_{"pelmar-e2e-installed", ScratchFolder::Stay};
  fs::path start_;
  fs::path home_;
};

TEST_F(InstalledGame, PlaysTheInstalledSoundsAndKeepsTheProgressUnderHome) {
  using namespace disk_audio;
  const fs::path recording = scratch_ / "played.raw";
  // The moved tree's step sound swapped for another, so hearing it proves where it came from.
  const fs::path muzik = scratch_ / "moved/share/pelmar/Muzik";
  fs::copy_file(muzik / "sunduk.wav", muzik / "hod.wav", fs::copy_options::overwrite_existing);
  const Samples step = DecodeCue(muzik / "hod.wav");
  XSession x(1024, 768);
  Start(x, {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + recording.string()});
  ASSERT_EQ(StepHeardThenEscape(x, recording, step), 0);
  EXPECT_EQ(Bytes(home_ / ".local/share/pelmar/ur.dat"), (std::vector<char>{0, 0, 0, 0}));
  EXPECT_TRUE(fs::is_empty(start_)) << "the folder it was started in is left alone";
}

TEST_F(InstalledGame, StartsAtTheLevelStoredUnderXdgDataHome) {
  const fs::path data = scratch_ / "data";
  fs::create_directories(data / "pelmar");
  std::ofstream(data / "pelmar/ur.dat", std::ios::binary).write("\2\0\0\0", 4);  // level 3
  XSession x(1024, 768);
  Start(x, {"SDL_AUDIODRIVER=dummy", "XDG_DATA_HOME=" + data.string()});
  CurrentLevel = 2;
  ResetGame();
  EXPECT_EQ(AwaitFrame(x, 112, 84), 0) << "level 3, as stored";
  x.Keys({"Escape"});
  EXPECT_EQ(x.WaitForExit(10), 0);
  EXPECT_EQ(Bytes(data / "pelmar/ur.dat"), (std::vector<char>{2, 0, 0, 0}));
  EXPECT_FALSE(fs::exists(home_ / ".local/share/pelmar")) << "XDG_DATA_HOME, not HOME";
  EXPECT_TRUE(fs::is_empty(start_));
}

}  // namespace
