// The progress file: the level being played, kept between runs.
#pragma once

// Four bytes in the working directory: CurrentLevel, 32-bit signed little-endian.
inline constexpr const char* ProgressFile = "ur.dat";

// Sets CurrentLevel from the progress file; 0 when there is none or it holds no level 0..5.
void ReadProgress();
// Stores CurrentLevel in the progress file; a file that cannot be written is left as it was.
void WriteProgress();
