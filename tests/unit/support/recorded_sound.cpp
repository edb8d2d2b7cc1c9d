/*
 * Records sounds in one process-wide vector; SoundLog hands out a live reference, not a snapshot.
 */
#include "platform/sound.h"
#include "tests/unit/support/sound_log.h"

namespace {
std::vector<PlayedSound> log;
}

const std::vector<PlayedSound>& SoundLog() {
  return log;
}
void ClearSoundLog() {
  log.clear();
}

bool PlaySound(const char* name, unsigned flags) {
  log.push_back({name, flags});
  return true;
}
