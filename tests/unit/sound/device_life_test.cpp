// SPDX-License-Identifier: MIT
// The device's life at the game's edges: closed while a cue still plays, and a sound file that is
// no regular file. Run under AddressSanitizer too, where a voice freed under the device's thread
// is caught at once.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>

#include "platform/sdl_audio.h"
#include "platform/sound.h"
#include "tests/unit/sound/wav.h"
#include "tests/unit/support/scratch_folder.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

class DeviceLife : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    fs::create_directory(folder_ / "Muzik");
  }

  ScratchFolder folder_{"pelmar-device-life"};
};

TEST_F(DeviceLife, ClosesAtOnceWhileACuePlays) {
  WriteWav(folder_ / "Muzik" / "hod.wav", Tone(440, 5.0, AudioRate), AudioRate, 1);
  for (int round = 0; round < 30; ++round) {
    OpenAudioDevice();
    ASSERT_TRUE(PlaySound("Muzik\\hod.wav", SND_ASYNC)) << "round " << round;
    EXPECT_TRUE(CloseAudioDevice()) << "round " << round;
  }
}

// A FIFO in place of a cue, with nobody at its other end, would hold the open for ever.
TEST_F(DeviceLife, FifoInPlaceOfACuePlaysTheStandIn) {
  const fs::path fifo = folder_ / "Muzik" / "hod.wav";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  OpenAudioDevice();
  auto played =
      std::async(std::launch::async, [] { return PlaySound("Muzik\\hod.wav", SND_ASYNC); });
  if (played.wait_for(10s) != std::future_status::ready) {
    // Lets the stuck open go before the test fails: a writer that closes at once.
    std::ofstream{fifo};
    FAIL() << "the cue waited for the FIFO";
  }
  EXPECT_FALSE(played.get()) << "the FIFO counts as a missing file";
  EXPECT_TRUE(CloseAudioDevice());
}

}  // namespace
