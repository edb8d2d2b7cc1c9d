// SPDX-License-Identifier: MIT
// PlaySound on SDL's disk audio driver, which writes every sample the device plays to a file:
// the test reads that file back and finds the cues in it, sample for sample.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/sdl_audio.h"
#include "platform/sound.h"
#include "tests/unit/sound/wav.h"
#include "tests/unit/support/disk_audio.h"
#include "tests/unit/support/scratch_folder.h"

namespace fs = std::filesystem;
using namespace disk_audio;
using namespace std::chrono_literals;

namespace {

// A fresh working folder holding Muzik/ with the game's three cue files.
class CueFolder : public ScratchFolder {
 public:
  CueFolder() : ScratchFolder("pelmar-sound") {
    fs::create_directory(Path() / "Muzik");
    for (const char* name : {"hod.wav", "sunduk.wav", "newur.wav"})
      fs::copy_file(AssetCue(name), Path() / "Muzik" / name);
  }
};

class DiskPlayback : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", (dir_.Path() / "played.raw").c_str(), 1);
    OpenAudioDevice();
  }
  void TearDown() override { CloseAudioDevice(); }

  // Closes the device, which closes its file, and returns all it wrote since it was opened.
  Samples Played() {
    CloseAudioDevice();
    return ReadRecording(dir_.Path() / "played.raw");
  }

  const fs::path& Dir() const { return dir_.Path(); }

  // Waits until a cue started asynchronously has been played out whole, however long a busy
  // machine takes; the device plays silence after the cue and so pushes it out of the driver's
  // buffer. The limit only keeps a broken playback from hanging the test.
  void LetPlay(const Samples& cue) {
    EXPECT_TRUE(AwaitHeard(Dir() / "played.raw", cue, 30s)) << "the cue never came out whole";
  }

  const Samples step_ = DecodeCue(AssetCue("hod.wav"));
  const Samples push_ = DecodeCue(AssetCue("sunduk.wav"));
  const Samples level_ = DecodeCue(AssetCue("newur.wav"));

 private:
  CueFolder dir_;
};

TEST_F(DiskPlayback, AsyncStepPlaysOnAfterTheCallAndIsWrittenOutWhole) {
  EXPECT_TRUE(PlaySound("Muzik\\hod.wav", SND_ASYNC));
  LetPlay(step_);
  const Samples played = Played();
  const size_t at = Find(played, step_);
  ASSERT_NE(at, NotFound);
  EXPECT_TRUE(Silent(played, 0, at));
  EXPECT_TRUE(Silent(played, at + step_.size(), played.size()));
}

TEST_F(DiskPlayback, AsyncCallReturnsBeforeTheSoundHasPlayed) {
  // 20 s long, so that no pause of a busy machine between the call and the look lets it end.
  const Samples tone = Tone(437, 20.0, AudioRate);
  WriteWav(Dir() / "Muzik" / "long.wav", tone, AudioRate, 1);
  EXPECT_TRUE(PlaySound("Muzik\\long.wav", SND_ASYNC));
  EXPECT_EQ(Find(Played(), tone), NotFound);
}

TEST_F(DiskPlayback, SyncCallReturnsOnceTheWholeSoundIsOut) {
  EXPECT_TRUE(PlaySound("Muzik\\newur.wav", SND_SYNC));
  EXPECT_NE(Find(Played(), level_), NotFound);
}

TEST_F(DiskPlayback, SyncStepEndsBeforeTheNextCueStartsAndNotLongBefore) {
  EXPECT_TRUE(PlaySound("Muzik\\hod.wav", SND_SYNC));
  EXPECT_TRUE(PlaySound("Muzik\\sunduk.wav", SND_ASYNC));
  LetPlay(push_);
  const Samples played = Played();
  const size_t step = Find(played, step_);
  ASSERT_NE(step, NotFound);
  const size_t push = Find(played, push_, step + step_.size());
  ASSERT_NE(push, NotFound);
  // The wait ends one device buffer (12 ms) after the step's last samples went out. A wait that
  // missed the end would run on to its fallback, a whole second later; half of that tells the
  // two apart on a machine as busy as it gets.
  EXPECT_LT(Ms(push - step - step_.size()), 500.0);
}

TEST_F(DiskPlayback, PushRightAfterTheStepCutsTheStepShort) {
  EXPECT_TRUE(PlaySound("Muzik\\hod.wav", SND_ASYNC));
  EXPECT_TRUE(PlaySound("Muzik\\sunduk.wav", SND_ASYNC));
  LetPlay(push_);
  const Samples played = Played();
  const size_t push = Find(played, push_);
  ASSERT_NE(push, NotFound);
  EXPECT_TRUE(Silent(played, push + push_.size(), played.size()));
  // Before the push, at most a beginning of the step was heard: its first `heard` samples
  // right before the push, silence before them.
  EXPECT_EQ(Find(played, step_), NotFound);
  EXPECT_TRUE(CutShortBefore(played, step_, push));
}

TEST_F(DiskPlayback, NewCueCutsThePlayingOneWhereItHasGot) {
  // Long, so that it is still playing when the push comes, however late that is.
  const Samples tone = Tone(437, 20.0, AudioRate);
  WriteWav(Dir() / "Muzik" / "long.wav", tone, AudioRate, 1);
  EXPECT_TRUE(PlaySound("Muzik\\long.wav", SND_ASYNC));
  // The push comes once the tone's start has been heard, so that there is a start to find.
  const Samples opening = {tone.begin(), tone.begin() + 4096};
  ASSERT_TRUE(AwaitHeard(Dir() / "played.raw", opening, 30s));
  EXPECT_TRUE(PlaySound("Muzik\\sunduk.wav", SND_ASYNC));
  LetPlay(push_);
  const Samples played = Played();
  const size_t start = Find(played, opening);
  const size_t push = Find(played, push_);
  ASSERT_NE(start, NotFound);
  ASSERT_NE(push, NotFound);
  ASSERT_GT(push, start);
  const size_t heard = push - start;
  EXPECT_LT(heard, tone.size());
  EXPECT_TRUE(std::equal(tone.begin(), tone.begin() + static_cast<long>(heard),
                         played.begin() + static_cast<long>(start)));
  // One voice: the tone does not come back after the push, nor sound under it.
  EXPECT_TRUE(Silent(played, push + push_.size(), played.size()));
}

TEST_F(DiskPlayback, FileReplacedOnDiskIsHeardAtTheNextCue) {
  const Samples first = Tone(523, 0.1, AudioRate);
  const Samples second = Tone(659, 0.1, AudioRate);
  WriteWav(Dir() / "Muzik" / "hod.wav", first, AudioRate, 1);
  EXPECT_TRUE(PlaySound("Muzik\\hod.wav", SND_SYNC));
  WriteWav(Dir() / "Muzik" / "hod.wav", second, AudioRate, 1);
  EXPECT_TRUE(PlaySound("Muzik\\hod.wav", SND_SYNC));
  const Samples played = Played();
  const size_t at = Find(played, first);
  ASSERT_NE(at, NotFound);
  EXPECT_NE(Find(played, second, at + first.size()), NotFound);
}

// A file in another format than the device's is converted: played at the device's rate it
// keeps its length, and two channels are mixed down to one.
struct OtherFormat {
  int Rate;
  int Channels;
};

class Converted : public DiskPlayback, public ::testing::WithParamInterface<OtherFormat> {};

TEST_P(Converted, KeepsItsLengthAndMixesItsChannels) {
  const auto [rate, channels] = GetParam();
  // The tone on the first channel, the others silent.
  Samples pcm;
  for (auto sample : Tone(300, 0.2, rate)) {
    pcm.push_back(sample);
    pcm.insert(pcm.end(), static_cast<size_t>(channels - 1), 0);
  }
  WriteWav(Dir() / "Muzik" / "hod.wav", pcm, rate, channels);
  EXPECT_TRUE(PlaySound("Muzik\\hod.wav", SND_SYNC));
  const Samples played = Played();
  const std::vector<Stretch> sounds = Sounds(played);
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_NEAR(Ms(sounds[0].End - sounds[0].Begin), 200.0, 5.0);
  const Samples heard = Of(played, sounds[0]);
  const auto peak = *std::max_element(heard.begin(), heard.end());
  EXPECT_NEAR(peak, 16000 / channels, 800 / channels);
}

INSTANTIATE_TEST_SUITE_P(Formats, Converted,
                         ::testing::Values(OtherFormat{22050, 2}, OtherFormat{11025, 1},
                                           OtherFormat{48000, 1}, OtherFormat{AudioRate, 2}),
                         [](const auto& info) {
                           return std::to_string(info.param.Rate) + "Hz" +
                                  std::to_string(info.param.Channels) + "Channels";
                         });

// A cue whose file cannot be played sounds the stand-in, and the call says so.
struct BrokenCue {
  const char* What;
  void (*Make)(const fs::path& file);
};

class StandIn : public DiskPlayback, public ::testing::WithParamInterface<BrokenCue> {};

TEST_P(StandIn, PlaysInPlaceOfTheFileAndTheCallReportsIt) {
  GetParam().Make(Dir() / "Muzik" / "cue.wav");
  EXPECT_FALSE(PlaySound("Muzik\\cue.wav", SND_SYNC));
  // The same stand-in for a file that is not there at all.
  EXPECT_FALSE(PlaySound("Muzik\\gone.wav", SND_SYNC));
  const Samples played = Played();
  const std::vector<Stretch> sounds = Sounds(played);
  ASSERT_EQ(sounds.size(), 2u);
  EXPECT_EQ(Of(played, sounds[0]), Of(played, sounds[1]));
  EXPECT_NEAR(Ms(sounds[0].End - sounds[0].Begin), 150.0, 10.0);
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Files, StandIn,
    ::testing::Values(
        BrokenCue{"Missing", [](const fs::path&) {}},
        BrokenCue{"Empty", [](const fs::path& file) { WriteBytes(file, ""); }},
        BrokenCue{"NotAWave",
                  [](const fs::path& file) { WriteBytes(file, "these are not sound samples"); }},
        BrokenCue{"CutInTheHeader",
                  [](const fs::path& file) {
                    WriteWav(file, Tone(500, 0.1, AudioRate), AudioRate, 1);
                    fs::resize_file(file, 30);
                  }},
        BrokenCue{"UnknownEncoding",
                  [](const fs::path& file) {
                    WriteWav(file, Tone(500, 0.1, AudioRate), AudioRate, 1);
                    std::fstream wav(file, std::ios::binary | std::ios::in | std::ios::out);
                    wav.seekp(20);
                    wav.put('\x55');  // a compressed format SDL does not decode
                  }},
        BrokenCue{"AFolder", [](const fs::path& file) { fs::create_directory(file); }}),
    [](const auto& info) { return std::string(info.param.What); });

// Without an audio device the game runs on silent.
struct Silence {
  const char* What;
  void (*Prepare)();
  int LinesOnStderr;
};

class NoDevice : public ::testing::TestWithParam<Silence> {
 protected:
  CueFolder dir_;
};

TEST_P(NoDevice, CuesReturnAtOnceUnplayedAndStartUpSaysSoOnce) {
  // A level cue of 15 s: a call that waited for it, or for any part of it worth the name,
  // takes seconds, however slow the build or busy the machine.
  WriteWav(dir_.Path() / "Muzik" / "newur.wav", Tone(440, 15.0, AudioRate), AudioRate, 1);
  ::testing::internal::CaptureStderr();
  GetParam().Prepare();
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(PlaySound("Muzik\\newur.wav", SND_SYNC));
  EXPECT_FALSE(PlaySound("Muzik\\hod.wav", SND_ASYNC));
  EXPECT_FALSE(PlaySound("Muzik\\gone.wav", SND_SYNC));
  const auto waited = std::chrono::steady_clock::now() - start;
  CloseAudioDevice();
  const std::string said = ::testing::internal::GetCapturedStderr();
  // None of the three calls waited for a sound.
  EXPECT_LT(waited, 6000ms);
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), GetParam().LinesOnStderr) << said;
}

INSTANTIATE_TEST_SUITE_P(Devices, NoDevice,
                         ::testing::Values(Silence{"NeverOpened", [] {}, 0},
                                           Silence{"NoSuchDriver",
                                                   [] {
                                                     setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
                                                     OpenAudioDevice();
                                                   },
                                                   1},
                                           Silence{"ClosedAgain",
                                                   [] {
                                                     setenv("SDL_AUDIODRIVER", "dummy", 1);
                                                     OpenAudioDevice();
                                                     CloseAudioDevice();
                                                   },
                                                   0}),
                         [](const auto& info) { return std::string(info.param.What); });

// Whatever this machine has, a sound server, a bare sound card or neither: the sound
// libraries that SDL tries on the way say nothing of their own.
TEST(AudioDevice, StartUpSaysAtMostOneLine) {
  unsetenv("SDL_AUDIODRIVER");
  ::testing::internal::CaptureStderr();
  OpenAudioDevice();
  CloseAudioDevice();
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_LE(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

}  // namespace
