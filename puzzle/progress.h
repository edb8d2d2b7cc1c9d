// SPDX-License-Identifier: MIT
// The progress file: the level being played, kept between runs.
#pragma once

// Four bytes: CurrentLevel, 32-bit signed little-endian. The file is kept in the working
// directory, or where the platform keeps the installed game's data (platform/game_files.h).
inline constexpr const char* ProgressFile = "ur.dat";

// Sets CurrentLevel from the progress file; 0 when there is none, it is no regular file or it
// holds no level 0..5.
void ReadProgress();
// Stores CurrentLevel in the progress file, at the end of the game and whenever the level
// changes. The file is replaced whole (platform/files.h): a save that fails or is cut short
// leaves the old level. A file that cannot be written, or is no regular file, is left as it
// was, and a line on stderr says so. Allocates nothing once the file's path is known (after
// ReadProgress).
void WriteProgress();
