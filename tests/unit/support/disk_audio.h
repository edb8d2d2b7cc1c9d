// SPDX-License-Identifier: MIT
// Hearing the game through SDL's disk audio driver (SDL_AUDIODRIVER=disk, SDL_DISKAUDIOFILE):
// the driver writes every sample the device plays, silence included, to a file in the device's
// format. These helpers read that recording back, decode the cue files to look for in it and
// search it. Header only, so the in-process and the end-to-end tests share it as it stands.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace disk_audio {

using Samples = std::vector<std::int16_t>;

// The format the game opens its device in: 16-bit signed mono at 44100 Hz.
inline constexpr int Rate = 44100;
inline constexpr std::size_t NotFound = static_cast<std::size_t>(-1);

// The committed cue file assets/Muzik/`name`; this header is tests/unit/support/ in the tree.
inline std::filesystem::path AssetCue(const char* name) {
  return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path() /
         "assets" / "Muzik" / name;
}

// The samples of a cue file as the device plays them. The cues are made in the device's own
// format, so playback copies them unchanged; a file in any other format fails the test.
inline Samples DecodeCue(const std::filesystem::path& path) {
  SDL_AudioSpec wave;
  Uint8* data = nullptr;
  Uint32 length = 0;
  if (SDL_LoadWAV(path.c_str(), &wave, &data, &length) == nullptr) {
    ADD_FAILURE() << path << ": " << SDL_GetError();
    return {};
  }
  Samples pcm;
  if (wave.format == AUDIO_S16SYS && wave.channels == 1 && wave.freq == Rate) {
    pcm.resize(length / sizeof(std::int16_t));
    std::copy_n(data, pcm.size() * sizeof(std::int16_t), reinterpret_cast<Uint8*>(pcm.data()));
  } else {
    ADD_FAILURE() << path << " is not 16-bit mono at " << Rate << " Hz";
  }
  SDL_FreeWAV(data);
  return pcm;
}

// What the driver has written so far. While the device is open the driver's buffered stream
// still holds the last few kilobytes; once the device is closed the file is whole.
inline Samples ReadRecording(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Samples played(bytes.size() / sizeof(std::int16_t));
  std::copy_n(bytes.data(), played.size() * sizeof(std::int16_t),
              reinterpret_cast<char*>(played.data()));
  return played;
}

// Where `part` starts in `played`, searching from `from` on; NotFound when it is not there whole.
inline std::size_t Find(const Samples& played, const Samples& part, std::size_t from = 0) {
  if (part.empty() || from > played.size()) return NotFound;
  const auto at =
      std::search(played.begin() + static_cast<long>(from), played.end(), part.begin(), part.end());
  return at == played.end() ? NotFound : static_cast<std::size_t>(at - played.begin());
}

// Polls the recording until it holds `cue` whole; false at the deadline, or as soon as
// `playing` says the player (a game process, a device) has gone without it. The disk driver
// writes at the pace of playback, and its buffered stream keeps the last few kilobytes back
// while the device is open, so a cue is whole in the file only some time after it started.
inline bool AwaitHeard(const std::filesystem::path& recording, const Samples& cue,
                       const std::function<bool()>& playing,
                       std::chrono::milliseconds deadline = std::chrono::seconds(15)) {
  const auto end = std::chrono::steady_clock::now() + deadline;
  while (std::chrono::steady_clock::now() < end) {
    const bool wasPlaying = playing();
    if (Find(ReadRecording(recording), cue) != NotFound) return true;
    if (!wasPlaying) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

// The same for a device of the test's own, which plays on until the test closes it.
inline bool AwaitHeard(const std::filesystem::path& recording, const Samples& cue,
                       std::chrono::milliseconds deadline) {
  return AwaitHeard(
      recording, cue, [] { return true; }, deadline);
}

// Where the last whole copy of `part` ending at or before `end` starts; NotFound when none does.
inline std::size_t FindLastBefore(const Samples& played, const Samples& part, std::size_t end) {
  std::size_t last = NotFound;
  for (std::size_t at = Find(played, part); at != NotFound && at + part.size() <= end;
       at = Find(played, part, at + 1))
    last = at;
  return last;
}

inline bool Silent(const Samples& played, std::size_t begin, std::size_t end) {
  return std::all_of(played.begin() + static_cast<long>(begin),
                     played.begin() + static_cast<long>(end), [](auto s) { return s == 0; });
}

// True when what lies right before `at` is the start of `cue`, cut off there (anything from none
// of it to all but its last sample), with silence before it back to `from`.
inline bool CutShortBefore(const Samples& played, const Samples& cue, std::size_t at,
                           std::size_t from = 0) {
  for (std::size_t heard = 0; heard < cue.size() && heard <= at - from; ++heard) {
    if (std::equal(cue.begin(), cue.begin() + static_cast<long>(heard),
                   played.begin() + static_cast<long>(at - heard)) &&
        Silent(played, from, at - heard))
      return true;
  }
  return false;
}

// The non-silent stretches of a recording, split wherever 256 or more zero samples in a row
// (about 6 ms) stand between them; each as [begin, end) sample positions.
struct Stretch {
  std::size_t Begin;
  std::size_t End;
};
inline std::vector<Stretch> Sounds(const Samples& played) {
  std::vector<Stretch> sounds;
  std::size_t i = 0;
  while (i < played.size()) {
    while (i < played.size() && played[i] == 0) ++i;
    if (i == played.size()) break;
    std::size_t end = i, zeros = 0;
    for (std::size_t j = i; j < played.size() && zeros < 256; ++j) {
      zeros = played[j] == 0 ? zeros + 1 : 0;
      if (played[j] != 0) end = j + 1;
    }
    sounds.push_back({i, end});
    i = end;
  }
  return sounds;
}

inline Samples Of(const Samples& played, const Stretch& stretch) {
  return {played.begin() + static_cast<long>(stretch.Begin),
          played.begin() + static_cast<long>(stretch.End)};
}

inline double Ms(std::size_t samples) {
  return 1000.0 * static_cast<double>(samples) / Rate;
}

}  // namespace disk_audio
