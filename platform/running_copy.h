// SPDX-License-Identifier: MIT
// A second start of the game, which ends at once, brings the copy that plays from the same data
// folder forward. The copy that plays holds a record lock on a file in that folder; the kernel
// names the lock's holder to whoever asks, and the second start sends it SIGUSR1. Nothing
// listens anywhere, and a copy that crashed holds nothing: its lock went with it.
#pragma once

#include <filesystem>

// In the copy that plays: from now on SIGUSR1 only notes a request, and the lock in `folder` is
// held for the life of the process (a later call lets it go for the new folder's). Without a
// lock file (a read-only folder) a second start only ends.
void AwaitForwardRequests(const std::filesystem::path& folder);

// In a second start: asks the copy that holds the lock in `folder` to come forward. False when
// none holds it (a copy still starting up, one of a game that took no such lock).
bool AskToComeForward(const std::filesystem::path& folder);

// True once a request has come since the last call; the event loop then brings the window
// forward.
bool TakeForwardRequest();
