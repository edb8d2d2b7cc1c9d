// SPDX-License-Identifier: MIT
#include "platform/headless.h"
#include "platform/sound.h"

namespace {

// Recording, reading and clearing all share this one log, built on first use.
std::vector<PlayedSound>& Log() {
  static std::vector<PlayedSound> log;
  return log;
}

}  // namespace

const std::vector<PlayedSound>& SoundLog() {
  return Log();
}

void ClearSoundLog() {
  Log().clear();
}

bool PlaySound(const char* name, unsigned flags) {
  Log().push_back({name, flags});
  // Any name succeeds, since no file is looked up.
  return true;
}
