// SPDX-License-Identifier: MIT
// What the player should see, drawn headless, and the comparison with what the screen shows.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "tests/e2e/x_session.h"
#include "tests/unit/support/disk_audio.h"
#include "tools/pictures/builtin_pictures.h"

// The built-in pictures, loaded once.
const BuiltInPictures& Pictures();

// The frame the headless compositor draws for LevelBoards[CurrentLevel], sparkles aside.
std::unique_ptr<TBitmap> ExpectedFrame();

// Pixels of the screen that differ from the frame at (left, top), cut off at the screen's edges;
// with `margins`, also those outside the game area that are not the brick tile repeated from
// the screen's top-left. A sparkle only ever turns a pixel aqua, so aqua passes in the game area.
int Mismatches(const TBitmap& screen, const TBitmap& frame, int left, int top, bool margins);

// Waits until the screen's top-left corner shows the brick tile, as the game's window does from
// its first frame on, whatever level it shows: from then on keys reach the game.
bool AwaitBricks(XSession& x);

// Waits until the screen shows the current board at (left, top); the mismatches last seen.
int AwaitFrame(XSession& x, int left, int top, bool margins = true);

// The X name of an arrow key that walks the keeper onto free floor, the move made on the
// expected board too; empty when the keeper is walled in.
std::string WalkOneStep();

// Walks the keeper one step with a real key press and expects the screen to show it at
// (left, top).
void ExpectOneStep(XSession& x, int left, int top, bool margins = true);

// On level 1 as the game starts: one step, seen on the screen at (112, 84) and `step` heard whole
// in the disk driver's `recording`, then Escape and the game's exit code.
int StepHeardThenEscape(XSession& x, const std::filesystem::path& recording,
                        const disk_audio::Samples& step);
