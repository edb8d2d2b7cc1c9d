// SPDX-License-Identifier: MIT
// The signals that ask the game to end: SIGHUP (the terminal it was started from went away),
// SIGINT and SIGTERM (Ctrl+C, kill, the session ending).
#pragma once

// From now on each of the three, unless the process was started with it ignored (nohup, a
// background job of a script), only notes that the game is asked to end; the event loop then
// closes the window as Escape does, so the progress is written and the exit code is 0.
void CatchQuitSignals();

// True once one of the three has come since the last call.
bool TakeQuitSignal();

// SIGPIPE (a write to a pipe whose reader has gone: stderr of a launcher that has exited) and
// SIGXFSZ (a write past a file-size limit) would end the game before it has saved. Ignored, the
// write only fails: a message is lost, a save says why it failed. Set before anything is written.
void IgnoreFailedWriteSignals();
