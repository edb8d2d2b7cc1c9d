// What the recorder in place of the sound playback has heard.
#pragma once

#include <string>
#include <vector>

struct PlayedSound {
  std::string Name;
  unsigned Flags;
  bool operator==(const PlayedSound&) const = default;
};

// Every PlaySound call since the last ClearSoundLog, in order.
const std::vector<PlayedSound>& SoundLog();
void ClearSoundLog();
