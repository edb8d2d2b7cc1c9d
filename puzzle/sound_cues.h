// SPDX-License-Identifier: MIT
// The game's three sound cues, played by path.
#pragma once

inline constexpr const char* StepSound = "Muzik\\hod.wav";     // every move attempt
inline constexpr const char* PushSound = "Muzik\\sunduk.wav";  // every push
inline constexpr const char* LevelSound = "Muzik\\newur.wav";  // on to levels 2 to 6
