// SPDX-License-Identifier: MIT
// PELMAR_CHECK_FRAMES=1: beside every damage-tracked frame the whole frame is composed from the
// same record, and the two must agree pixel for pixel, in the back buffer and on the screen.
#pragma once

#include <cstdint>
#include <string>

#include "display/frame_record.h"
#include "platform/graphics.h"

class FrameCheck {
 public:
  // PELMAR_CHECK_FRAMES=1 in the environment, or set here.
  bool On;

  FrameCheck();

  // After a tick composed the frame of `frame` in `back` and put it on `screen`: the first pixel
  // where either differs from the whole frame, in words; empty when none does.
  std::string Compare(TBitmap& back, TCanvas& screen, const FrameRecord& frame);

 private:
  TBitmap whole_;
  std::uint64_t ticks_ = 0;
};

// The game area's check, kept from tick to tick.
extern FrameCheck GameBoxCheck;
