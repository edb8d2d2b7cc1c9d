// SPDX-License-Identifier: MIT
// Where the game's own files are: its sounds and its progress file. The game names them as it
// always has ("Muzik\hod.wav", "ur.dat"); this says where they are on this machine.
//
// Started in a folder that holds Muzik/ (build/game of the source tree, or any copy of the
// game), both are in that folder, the working directory, as the game was first made. Else, when
// the executable stands in an install tree (<prefix>/bin/pelmar beside
// <prefix>/share/pelmar/Muzik), the sounds come from the tree and the progress is kept in
// $XDG_DATA_HOME/pelmar (~/.local/share/pelmar when that is unset, the home folder being the
// password database's when HOME is unset or empty), so a game started from the menu leaves the
// player's home folder alone. Else the working directory again.
//
// This is worked out once, when the data folder is claimed at start (or at the first use), and
// holds for the whole run: a package removed or upgraded under the running game does not send
// its progress elsewhere at the end.
#pragma once

#include <filesystem>

// A sound file named the Windows way, a backslash between folders.
std::filesystem::path SoundFilePath(const char* name);
// The folder the progress file is kept in, and a file of that folder.
const std::filesystem::path& DataFolder();
std::filesystem::path DataFilePath(const char* name);
// Makes the data folder when it is not there (its parent must be); 0 or the errno of mkdir, the
// real reason a file cannot be kept there. Allocates nothing.
int MakeDataFolder();

// One copy of the game a data folder: works out where the game's files are, makes the data
// folder when needed and holds a lock on it for the life of the process. A folder that cannot be
// made is locked at the nearest folder above it that is there. False when another running copy
// holds it. A folder that cannot be made or locked is no reason not to play: true then too.
// Claiming again (a test's next run) works everything out afresh and lets the first lock go.
bool ClaimDataFolder();
