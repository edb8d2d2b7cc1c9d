// SPDX-License-Identifier: MIT
// The audio thread's rest, through SDL's dummy and disk drivers: once a cue has played out the
// event loop's tending holds SDL's audio thread, which then sleeps until the next cue; that cue
// starts in the first buffer after the rest; the device closes at once while resting; and a
// device lost is found again and rests as the first did.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>

#include "platform/sdl_audio.h"
#include "platform/sound.h"
#include "tests/unit/sound/wav.h"
#include "tests/unit/support/disk_audio.h"
#include "tests/unit/support/scratch_folder.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

// How often SDL's audio thread has slept and woken since it started, -1 without one. SDL names
// a playback device's thread SDLAudioP and its number.
long AudioThreadSwitches() {
  for (const auto& task : fs::directory_iterator("/proc/self/task")) {
    std::ifstream comm(task.path() / "comm");
    std::string name;
    std::getline(comm, name);
    if (name.rfind("SDLAudioP", 0) != 0) continue;
    std::ifstream status(task.path() / "status");
    std::string key;
    long count = 0;
    while (status >> key)
      if (key == "voluntary_ctxt_switches:" && status >> count) return count;
  }
  return -1;
}

// Tends the device as the event loop does, every few milliseconds, for `span`.
void Tend(std::chrono::milliseconds span) {
  const auto end = Clock::now() + span;
  while (Clock::now() < end) {
    TendAudioDevice();
    std::this_thread::sleep_for(2ms);
  }
}

// Tends the device until its thread has not woken for 150 ms, a dozen device buffers; false
// when it never rests.
bool AwaitRest(std::chrono::seconds deadline = 10s) {
  const auto end = Clock::now() + deadline;
  while (Clock::now() < end) {
    const long before = AudioThreadSwitches();
    Tend(150ms);
    if (before >= 0 && AudioThreadSwitches() == before) return true;
  }
  return false;
}

// A cue played to its end as the game plays a level's, and how long the call took.
Clock::duration PlayedThrough(const char* name) {
  const auto start = Clock::now();
  EXPECT_TRUE(PlaySound(name, SND_SYNC)) << name;
  return Clock::now() - start;
}

std::chrono::milliseconds Length(const disk_audio::Samples& cue) {
  return std::chrono::milliseconds(static_cast<long>(disk_audio::Ms(cue.size())));
}

class Rest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", GetParam(), 1);
    setenv("SDL_DISKAUDIOFILE", Recording().c_str(), 1);
    fs::create_directory(folder_.Path() / "Muzik");
    for (const char* name : {"hod.wav", "sunduk.wav"})
      fs::copy_file(disk_audio::AssetCue(name), folder_.Path() / "Muzik" / name);
  }
  void TearDown() override { CloseAudioDevice(); }

  fs::path Recording() const { return folder_.Path() / "played.raw"; }
  bool Disk() const { return std::string(GetParam()) == "disk"; }

  const disk_audio::Samples step_ = disk_audio::DecodeCue(disk_audio::AssetCue("hod.wav"));
  const disk_audio::Samples push_ = disk_audio::DecodeCue(disk_audio::AssetCue("sunduk.wav"));
  ScratchFolder folder_{"pelmar-rest"};
};

TEST_P(Rest, SleepsWhenQuietWakesForTheNextCueAndClosesWhileResting) {
  OpenAudioDevice();
  ASSERT_TRUE(PlaySound("Muzik\\hod.wav", SND_ASYNC));
  ASSERT_TRUE(AwaitRest()) << "the audio thread never rested";
  const long resting = AudioThreadSwitches();
  Tend(500ms);
  EXPECT_EQ(AudioThreadSwitches(), resting) << "the resting audio thread woke";
  // A thread left held would play nothing, and the call would run on to its fallback a whole
  // second past the cue's length; half of that tells the two apart on a busy machine.
  EXPECT_LT(PlayedThrough("Muzik\\sunduk.wav"), Length(push_) + 500ms);
  ASSERT_TRUE(AwaitRest()) << "no rest after the second cue";
  // Closing waits for the audio thread, which waits for the game thread's lock: a close that
  // kept it would give up after its time limit.
  EXPECT_TRUE(CloseAudioDevice()) << "the close waited on the resting thread";
  if (!Disk()) return;
  // The device is closed and its file whole. Nothing was written while the thread rested: the
  // push follows the step after only the silence before the rest (about a quarter second, for
  // what a sound server still holds to go out), however long the test waited between them.
  const disk_audio::Samples played = disk_audio::ReadRecording(Recording());
  const size_t step = disk_audio::Find(played, step_);
  ASSERT_NE(step, disk_audio::NotFound);
  const size_t push = disk_audio::Find(played, push_, step + step_.size());
  ASSERT_NE(push, disk_audio::NotFound);
  const double gap = disk_audio::Ms(push - step - step_.size());
  EXPECT_GE(gap, 200.0);
  EXPECT_LE(gap, 400.0);
  EXPECT_TRUE(disk_audio::Silent(played, push + push_.size(), played.size()));
}

INSTANTIATE_TEST_SUITE_P(Drivers, Rest, ::testing::Values("dummy", "disk"),
                         [](const auto& info) { return std::string(info.param); });

// What the sound code says on stderr, kept in a file the test reads as it goes.
class StderrFile {
 public:
  explicit StderrFile(fs::path file) : file_(std::move(file)) {
    std::fflush(stderr);
    const int fd = open(file_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    dup2(fd, STDERR_FILENO);
    close(fd);
  }
  ~StderrFile() {
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
  StderrFile(const StderrFile&) = delete;
  StderrFile& operator=(const StderrFile&) = delete;

  std::string Said() const {
    std::fflush(stderr);
    std::ifstream in(file_);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // Tends the device until `line` has been said; false at the deadline.
  bool AwaitLine(const std::string& line, std::chrono::seconds deadline = 15s) const {
    const auto end = Clock::now() + deadline;
    while (Clock::now() < end) {
      if (Said().find(line) != std::string::npos) return true;
      Tend(20ms);
    }
    return false;
  }

 private:
  fs::path file_;
  int saved_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
};

// The disk driver loses its device when it cannot write (the disk full), as a sound server's
// does when the server goes; the device looked for again writes to the file named by then.
TEST(LostDevice, IsFoundAgainPlaysTheNextCueWholeAndRests) {
  ScratchFolder folder("pelmar-lost");
  fs::create_directory(folder.Path() / "Muzik");
  fs::copy_file(disk_audio::AssetCue("sunduk.wav"), folder.Path() / "Muzik" / "sunduk.wav");
  const disk_audio::Samples push = disk_audio::DecodeCue(disk_audio::AssetCue("sunduk.wav"));
  const fs::path recording = folder.Path() / "played.raw";
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", "/dev/full", 1);
  std::string said;
  {
    StderrFile err(folder.Path() / "stderr");
    OpenAudioDevice();
    ASSERT_TRUE(err.AwaitLine("Pelmar: sound lost")) << err.Said();
    // No device meanwhile: a cue returns at once, unplayed.
    EXPECT_FALSE(PlaySound("Muzik\\sunduk.wav", SND_ASYNC));
    // The next look, a second after the loss at the earliest, finds a disk with room.
    setenv("SDL_DISKAUDIOFILE", recording.c_str(), 1);
    ASSERT_TRUE(err.AwaitLine("Pelmar: sound is back")) << err.Said();
    EXPECT_TRUE(PlaySound("Muzik\\sunduk.wav", SND_ASYNC));
    EXPECT_TRUE(disk_audio::AwaitHeard(recording, push, 30s)) << "the cue never came out whole";
    EXPECT_TRUE(AwaitRest()) << "the device found again never rested";
    EXPECT_TRUE(CloseAudioDevice());
    said = err.Said();
  }
  // The game's own lines; SDL's disk driver names its file on stderr at every open.
  std::string game;
  std::istringstream lines(said);
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("Pelmar: ", 0) == 0) game += line + "\n";
  EXPECT_EQ(game, "Pelmar: sound lost: the audio device went away\nPelmar: sound is back\n");
  const disk_audio::Samples played = disk_audio::ReadRecording(recording);
  EXPECT_EQ(disk_audio::Find(played, push, disk_audio::Find(played, push) + 1),
            disk_audio::NotFound)
      << "the cue played once";
}

}  // namespace
