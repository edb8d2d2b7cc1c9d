// SPDX-License-Identifier: MIT
// The installed game finds its sounds from the folder of its own executable, in both layouts
// it is installed in: <prefix>/bin/pelmar (`cmake --install`) and <prefix>/games/pelmar (the
// Debian package). Each tree is moved after the install and the game started from an empty
// folder, so only the executable's own place can lead it to the sounds.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "puzzle/board.h"
#include "tests/e2e/screen_check.h"
#include "tests/unit/support/disk_audio.h"
#include "tests/unit/support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

class CommandFolder : public testing::TestWithParam<const char*> {};

TEST_P(CommandFolder, PlaysTheSoundsOfTheTreeTheGameStandsIn) {
  using namespace disk_audio;
  const ScratchFolder scratch("pelmar-e2e-command-folder", ScratchFolder::Stay);
  ASSERT_EQ(RunProgram({"cmake", "--install", PELMAR_BUILD_DIR, "--prefix", "/opt/pelmar"},
                       {"DESTDIR=" + (scratch / "stage").string()}),
            0);
  const fs::path tree = scratch / "moved";
  fs::rename(scratch / "stage/opt/pelmar", tree);
  // This build installs into bin/; the package's games/ is the same tree with that folder renamed.
  if (std::string(GetParam()) != "bin") fs::rename(tree / "bin", tree / GetParam());
  const fs::path command = tree / GetParam() / "pelmar";
  ASSERT_TRUE(fs::is_regular_file(command));
  // The tree's step sound swapped for its push sound: hearing it proves where it came from.
  const fs::path muzik = tree / "share/pelmar/Muzik";
  fs::copy_file(muzik / "sunduk.wav", muzik / "hod.wav", fs::copy_options::overwrite_existing);
  const Samples step = DecodeCue(muzik / "hod.wav");
  fs::create_directories(scratch / "start");
  fs::create_directories(scratch / "home");
  const fs::path recording = scratch / "played.raw";

  XSession x(1024, 768);
  x.StartGame(scratch / "start",
              {"HOME=" + (scratch / "home").string(), "XDG_DATA_HOME", "SDL_AUDIODRIVER=disk",
               "SDL_DISKAUDIOFILE=" + recording.string()},
              {}, command.string());
  EXPECT_EQ(StepHeardThenEscape(x, recording, step), 0);
  EXPECT_TRUE(fs::exists(scratch / "home/.local/share/pelmar/ur.dat"));
  EXPECT_TRUE(fs::is_empty(scratch / "start"));
}

INSTANTIATE_TEST_SUITE_P(Layouts, CommandFolder, testing::Values("bin", "games"));

}  // namespace
