// SPDX-License-Identifier: MIT
// Running the whole program in process on SDL's dummy video driver, driven from the event
// loop's idle moments, in a scratch working folder of its own; or its handlers called one by one.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/entry.h"
#include "app/upelmar.h"
#include "platform/application.h"
#include "tests/unit/support/game_start.h"
#include "tests/unit/support/scratch_folder.h"
#include "tests/unit/support/sdl_keys.h"

// One step of a scripted run: it acts at the first idle moment at which it is ready.
struct Step {
  const char* What;
  std::function<bool()> Ready;
  std::function<void()> Act;
};

// Runs the program through the steps, then presses Escape, and ends the run as the process's
// exit would: the window is destroyed, the progress file written, the audio device closed.
// Returns the entry routine's result.
inline int PlaySteps(std::vector<Step> steps, std::chrono::seconds limit) {
  std::size_t next = 0;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  Application->OnIdle = [&] {
    if (std::chrono::steady_clock::now() > deadline) {
      ADD_FAILURE() << "timed out waiting for: " << steps[next].What;
      Application->Terminate();
      return;
    }
    if (next < steps.size() && steps[next].Ready()) steps[next++].Act();
    if (next == steps.size()) {
      PushKey(SDLK_ESCAPE);
      ++next;
    }
  };
  const int result = PelmarMain();
  CloseGame();
  EXPECT_GE(next, steps.size()) << "the loop ended early";
  return result;
}
