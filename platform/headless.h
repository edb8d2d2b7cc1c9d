// SPDX-License-Identifier: MIT
// The headless back end: a window system that draws into memory, with a clock of its own that
// runs only as fast as the program waits, and a PlaySound that records. Linked in place of the
// SDL back end by the tools and by the tests that draw, replay keys or count cues.
#pragma once

#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/window_system.h"

// The screen size the next window system opens with; 1024 x 768 until set. Set while one runs
// and followed by a ScreenSize event, it is a new screen size under the running game.
void SetHeadlessScreen(int width, int height);
// Queues an event for the window system to deliver, as a key press or a close request would.
void PushHeadlessEvent(const WsEvent& event);
// The window as presented so far (empty before the window is made).
const TBitmap& HeadlessWindow();
// The messages shown to the user so far, in order.
const std::vector<std::string>& HeadlessMessages();
// How often the window has been brought forward so far.
int HeadlessBroughtForward();

struct PlayedSound {
  std::string Name;
  unsigned Flags;
  bool operator==(const PlayedSound&) const = default;
};

// Every PlaySound call since the last ClearSoundLog, in order.
const std::vector<PlayedSound>& SoundLog();
void ClearSoundLog();
