// SPDX-License-Identifier: MIT
#include "tests/unit/sound/wav.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <numbers>

namespace fs = std::filesystem;

// Decodes WAV files through SDL and writes PCM ones by hand, with a sine generator to supply
// samples. A file that cannot be decoded fails the running test and yields a default WavFile, so
// callers still get a value back and must check it before using Pcm.
WavFile ReadWav(const fs::path& path) {
  SDL_AudioSpec wave;
  Uint8* data = nullptr;
  Uint32 length = 0;
  WavFile wav;
  if (SDL_LoadWAV(path.c_str(), &wave, &data, &length) == nullptr) {
    ADD_FAILURE() << path << ": " << SDL_GetError();
    return wav;
  }
  wav.Rate = wave.freq;
  wav.Channels = wave.channels;
  wav.Signed16 = wave.format == AUDIO_S16SYS;
  if (wav.Signed16) {
    wav.Pcm.resize(length / sizeof(std::int16_t));
    std::memcpy(wav.Pcm.data(), data, wav.Pcm.size() * sizeof(std::int16_t));
  }
  SDL_FreeWAV(data);
  return wav;
}

fs::path AssetSound(const char* name) {
  // This file is tests/unit/sound/wav.cpp in the source tree.
  return fs::path(__FILE__).parent_path().parent_path().parent_path().parent_path() / "assets" /
         "Muzik" / name;
}

namespace {

// Lowest byte first whatever the machine's order, as RIFF needs: 44100 (0xAC44) in 4 bytes goes
// out as 44 AC 00 00.
void Put(std::ofstream& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) {
    out.put(static_cast<char>((value >> (8 * i)) & 0xff));
  }
}

}  // namespace

void WriteWav(const fs::path& path, const Samples& pcm, int rate, int channels) {
  const auto dataBytes = static_cast<std::uint32_t>(pcm.size() * 2);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write("RIFF", 4);
  // The size of all that follows this field: 4 for "WAVE", 24 for the format chunk, 8 for the data
  // chunk's header, then the samples.
  Put(out, 36 + dataBytes, 4);
  out.write("WAVEfmt ", 8);
  Put(out, 16, 4);
  Put(out, 1, 2);  // PCM
  Put(out, static_cast<std::uint32_t>(channels), 2);
  Put(out, static_cast<std::uint32_t>(rate), 4);
  Put(out, static_cast<std::uint32_t>(rate * channels * 2), 4);
  Put(out, static_cast<std::uint32_t>(channels * 2), 2);
  Put(out, 16, 2);
  out.write("data", 4);
  Put(out, dataBytes, 4);
  for (std::int16_t sample : pcm) {
    Put(out, static_cast<std::uint16_t>(sample), 2);
  }
  // Stream errors stick, so one check covers every write above.
  ASSERT_TRUE(out.good()) << path;
}

Samples Tone(double hertz, double seconds, int rate) {
  Samples pcm(static_cast<size_t>(seconds * rate));
  for (size_t i = 0; i < pcm.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    // Phase comes from the index, so rounding does not build up; at rate / 4 hertz the samples run
    // 0, 16000, 0, -16000.
    pcm[i] = static_cast<std::int16_t>(16000 * std::sin(2 * std::numbers::pi * hertz * t));
  }
  return pcm;
}
