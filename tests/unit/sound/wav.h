// SPDX-License-Identifier: MIT
// WAV files for the sound tests: the game's own cues, and test tones written on the spot.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

using Samples = std::vector<std::int16_t>;

struct WavFile {
  int Rate = 0;
  int Channels = 0;
  bool Signed16 = false;  // 16-bit signed PCM in the machine's byte order
  Samples Pcm;            // filled only when Signed16
};

// Decodes with SDL's own reader, the same one the playback uses; fails the test when the
// file cannot be decoded.
WavFile ReadWav(const std::filesystem::path& path);

// The committed cue file assets/Muzik/`name`.
std::filesystem::path AssetSound(const char* name);

// Writes 16-bit PCM.
void WriteWav(const std::filesystem::path& path, const Samples& pcm, int rate, int channels);

// A sine tone at half of full scale, mono.
Samples Tone(double hertz, double seconds, int rate);
