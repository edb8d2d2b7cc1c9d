// PlaySound on SDL's disk audio driver, which writes every sample the device plays to a file:
// the test reads that file back and finds the cues in it, sample for sample.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdl_audio.h"
#include "platform/sound.h"
#include "tests/unit/sound/wav.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr size_t NotFound = static_cast<size_t>(-1);

// A fresh working directory holding Muzik/ with the game's three cue files, left again and
// removed at the end.
class ScratchDir {
 public:
  ScratchDir() {
    std::string pattern = (fs::temp_directory_path() / "pelmar_sound_XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
      throw std::runtime_error("cannot make a scratch directory in " + pattern);
    }
    path_ = pattern;
    fs::create_directory(path_ / "Muzik");
    for (const char* name : {"hod.wav", "sunduk.wav", "newur.wav"}) {
      fs::copy_file(AssetSound(name), path_ / "Muzik" / name);
    }
    fs::current_path(path_);
  }
  ~ScratchDir() {
    fs::current_path(previous_);
    fs::remove_all(path_);
  }
  const fs::path& Path() const { return path_; }

 private:
  fs::path previous_ = fs::current_path();
  fs::path path_;
};

Samples Cue(const char* name) {
  return ReadWav(AssetSound(name)).Pcm;
}

size_t Find(const Samples& played, const Samples& part, size_t from = 0) {
  auto at =
      std::search(played.begin() + static_cast<long>(from), played.end(), part.begin(), part.end());
  return at == played.end() ? NotFound : static_cast<size_t>(at - played.begin());
}

bool Silent(const Samples& played, size_t begin, size_t end) {
  return std::all_of(played.begin() + static_cast<long>(begin),
                     played.begin() + static_cast<long>(end), [](auto s) { return s == 0; });
}

// The non-silent stretches of the output, split wherever 256 or more zero samples in a row
// (about 6 ms) stand between them.
std::vector<Samples> Sounds(const Samples& played) {
  std::vector<Samples> sounds;
  size_t i = 0;
  while (i < played.size()) {
    while (i < played.size() && played[i] == 0) ++i;
    if (i == played.size()) break;
    size_t end = i, zeros = 0;
    for (size_t j = i; j < played.size() && zeros < 256; ++j) {
      zeros = played[j] == 0 ? zeros + 1 : 0;
      if (played[j] != 0) end = j + 1;
    }
    sounds.emplace_back(played.begin() + static_cast<long>(i),
                        played.begin() + static_cast<long>(end));
    i = end;
  }
  return sounds;
}

double Ms(size_t samples) {
  return 1000.0 * static_cast<double>(samples) / AudioRate;
}

// Time enough for a short cue, started asynchronously, to play out.
void LetPlay() {
  std::this_thread::sleep_for(600ms);
}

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
    std::ifstream in(dir_.Path() / "played.raw", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Samples played(bytes.size() / sizeof(Samples::value_type));
    std::copy_n(bytes.data(), played.size() * sizeof(Samples::value_type),
                reinterpret_cast<char*>(played.data()));
    return played;
  }

  const fs::path& Dir() const { return dir_.Path(); }

  const Samples step_ = Cue("hod.wav");
  const Samples push_ = Cue("sunduk.wav");
  const Samples level_ = Cue("newur.wav");

 private:
  ScratchDir dir_;
};

TEST_F(DiskPlayback, AsyncStepPlaysOnAfterTheCallAndIsWrittenOutWhole) {
  EXPECT_TRUE(PlaySound("Muzik\\hod.wav", SND_ASYNC));
  LetPlay();
  const Samples played = Played();
  const size_t at = Find(played, step_);
  ASSERT_NE(at, NotFound);
  EXPECT_TRUE(Silent(played, 0, at));
  EXPECT_TRUE(Silent(played, at + step_.size(), played.size()));
}

TEST_F(DiskPlayback, AsyncCallReturnsBeforeTheSoundHasPlayed) {
  EXPECT_TRUE(PlaySound("Muzik\\newur.wav", SND_ASYNC));
  EXPECT_EQ(Find(Played(), level_), NotFound);
}

TEST_F(DiskPlayback, SyncCallReturnsOnceTheWholeSoundIsOut) {
  EXPECT_TRUE(PlaySound("Muzik\\newur.wav", SND_SYNC));
  EXPECT_NE(Find(Played(), level_), NotFound);
}

TEST_F(DiskPlayback, SyncStepEndsBeforeTheNextCueStartsAndNotLongBefore) {
  EXPECT_TRUE(PlaySound("Muzik\\hod.wav", SND_SYNC));
  EXPECT_TRUE(PlaySound("Muzik\\sunduk.wav", SND_ASYNC));
  LetPlay();
  const Samples played = Played();
  const size_t step = Find(played, step_);
  ASSERT_NE(step, NotFound);
  const size_t push = Find(played, push_, step + step_.size());
  ASSERT_NE(push, NotFound);
  // The wait ends one device buffer (12 ms) after the step's last samples went out; allow
  // for a busy machine.
  EXPECT_LT(Ms(push - step - step_.size()), 150.0);
}

TEST_F(DiskPlayback, PushRightAfterTheStepCutsTheStepShort) {
  EXPECT_TRUE(PlaySound("Muzik\\hod.wav", SND_ASYNC));
  EXPECT_TRUE(PlaySound("Muzik\\sunduk.wav", SND_ASYNC));
  LetPlay();
  const Samples played = Played();
  const size_t push = Find(played, push_);
  ASSERT_NE(push, NotFound);
  EXPECT_TRUE(Silent(played, push + push_.size(), played.size()));
  // Before the push, at most a beginning of the step was heard: its first `heard` samples
  // right before the push, silence before them.
  EXPECT_EQ(Find(played, step_), NotFound);
  bool cutShort = false;
  for (size_t heard = 0; heard <= std::min(push, step_.size() - 1) && !cutShort; ++heard) {
    cutShort = std::equal(step_.begin(), step_.begin() + static_cast<long>(heard),
                          played.begin() + static_cast<long>(push - heard)) &&
               Silent(played, 0, push - heard);
  }
  EXPECT_TRUE(cutShort);
}

TEST_F(DiskPlayback, NewCueCutsThePlayingOneWhereItHasGot) {
  const Samples tone = Tone(437, 2.0, AudioRate);
  WriteWav(Dir() / "Muzik" / "long.wav", tone, AudioRate, 1);
  EXPECT_TRUE(PlaySound("Muzik\\long.wav", SND_ASYNC));
  std::this_thread::sleep_for(200ms);
  EXPECT_TRUE(PlaySound("Muzik\\sunduk.wav", SND_ASYNC));
  LetPlay();
  const Samples played = Played();
  const size_t start = Find(played, Samples(tone.begin(), tone.begin() + 4096));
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
  const std::vector<Samples> sounds = Sounds(Played());
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_NEAR(Ms(sounds[0].size()), 200.0, 5.0);
  const auto peak = *std::max_element(sounds[0].begin(), sounds[0].end());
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
  const std::vector<Samples> sounds = Sounds(Played());
  ASSERT_EQ(sounds.size(), 2u);
  EXPECT_EQ(sounds[0], sounds[1]);
  EXPECT_NEAR(Ms(sounds[0].size()), 150.0, 10.0);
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
  ScratchDir dir_;
};

TEST_P(NoDevice, CuesReturnAtOnceUnplayedAndStartUpSaysSoOnce) {
  ::testing::internal::CaptureStderr();
  GetParam().Prepare();
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(PlaySound("Muzik\\newur.wav", SND_SYNC));
  EXPECT_FALSE(PlaySound("Muzik\\hod.wav", SND_ASYNC));
  EXPECT_FALSE(PlaySound("Muzik\\gone.wav", SND_SYNC));
  const auto waited = std::chrono::steady_clock::now() - start;
  CloseAudioDevice();
  const std::string said = ::testing::internal::GetCapturedStderr();
  // The level cue alone lasts 1.5 s; none of the three calls waited for a sound.
  EXPECT_LT(waited, 1000ms);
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
