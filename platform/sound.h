// SPDX-License-Identifier: MIT
// Sound playback by path, the way the game's cues are played.
#pragma once

// Flags of PlaySound.
enum SoundFlags : unsigned {
  SND_SYNC = 0x0000,   // return when the sound has ended
  SND_ASYNC = 0x0001,  // return at once; the sound plays on
};

// Plays the WAV file at `name`, a path relative to the game's folder (platform/game_files.h) in
// which a backslash separates folders. Starting a sound stops the one still playing. A file that is
// missing or cannot be decoded plays the stand-in sound. Returns whether the named file was played.
bool PlaySound(const char* name, unsigned flags);
