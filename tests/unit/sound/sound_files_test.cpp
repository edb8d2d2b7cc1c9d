// SPDX-License-Identifier: MIT
// The committed cue files: the format the device plays without resampling, and lengths that
// fit their moments in the game (the level cue holds the whole game still while it plays).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/sdl_audio.h"
#include "tests/unit/sound/wav.h"

namespace {

struct CueFile {
  const char* Name;
  double MinMs;
  double MaxMs;
};

class SoundFile : public ::testing::TestWithParam<CueFile> {};

TEST_P(SoundFile, IsDeviceFormatPcmOfItsLengthAudibleAndWithoutClicks) {
  const CueFile& cue = GetParam();
  const WavFile wav = ReadWav(AssetSound(cue.Name));
  ASSERT_TRUE(wav.Signed16);
  EXPECT_EQ(wav.Rate, AudioRate);
  ASSERT_EQ(wav.Channels, AudioChannels);
  ASSERT_FALSE(wav.Pcm.empty());

  const double ms = 1000.0 * static_cast<double>(wav.Pcm.size()) / AudioRate;
  EXPECT_GE(ms, cue.MinMs);
  EXPECT_LE(ms, cue.MaxMs);

  int peak = 0;
  for (auto sample : wav.Pcm) peak = std::max(peak, std::abs(int{sample}));
  EXPECT_GT(peak, 32767 / 10) << "too quiet to hear";
  EXPECT_LT(peak, 32767) << "clipped";
  // Starting or stopping away from zero would click.
  EXPECT_LT(std::abs(int{wav.Pcm.front()}), 100);
  EXPECT_LT(std::abs(int{wav.Pcm.back()}), 100);
}

INSTANTIATE_TEST_SUITE_P(Cues, SoundFile,
                         ::testing::Values(CueFile{"hod.wav", 10, 80},
                                           CueFile{"sunduk.wav", 80, 250},
                                           CueFile{"newur.wav", 1000, 2000}),
                         [](const auto& info) {
                           std::string name = info.param.Name;
                           return name.substr(0, name.find('.'));
                         });

}  // namespace
