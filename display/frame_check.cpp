// SPDX-License-Identifier: MIT
#include "display/frame_check.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "display/compositor.h"

FrameCheck GameBoxCheck;

namespace {

bool CheckAsked() {
  const char* asked = std::getenv("PELMAR_CHECK_FRAMES");
  return asked != nullptr && std::strcmp(asked, "1") == 0;
}

std::string Hex(std::uint32_t colour) {
  char text[16];
  std::snprintf(text, sizeof(text), "%06X", colour & 0xFFFFFF);
  return text;
}

// The first pixel, in reading order, where `shown` differs from `whole` over the frame, as
// "where (x, y) ... has RRGGBB, the whole frame RRGGBB"; empty when there is none. The top byte
// of a window's pixel may carry anything.
std::string FirstDifference(const char* where, const TPixelView& shown, const TBitmap& whole) {
  const TRect area = Intersect(shown.Clip, TRect{0, 0, whole.Width(), whole.Height()});
  for (int y = area.Top; y < area.Bottom; ++y) {
    const std::uint32_t* got = shown.Row(y);
    const std::uint32_t* want = whole.ScanLine(y);
    for (int x = area.Left; x < area.Right; ++x)
      if ((got[x] & 0xFFFFFF) != (want[x] & 0xFFFFFF))
        return std::string(where) + " (" + std::to_string(x) + ", " + std::to_string(y) + ") has " +
               Hex(got[x]) + ", the whole frame " + Hex(want[x]);
  }
  return {};
}

}  // namespace

FrameCheck::FrameCheck() : On(CheckAsked()) {}

std::string FrameCheck::Compare(TBitmap& back, TCanvas& screen, const FrameRecord& frame) {
  const std::uint64_t tick = ++ticks_;
  whole_.SetWidth(back.Width());
  whole_.SetHeight(back.Height());
  whole_.Canvas()->Brush = back.Canvas()->Brush;
  DrawFrame(whole_, frame);
  std::string difference = FirstDifference("the back buffer at", back.PixelView(), whole_);
  if (difference.empty()) difference = FirstDifference("the screen at", screen.PixelView(), whole_);
  if (difference.empty()) return {};
  return "frame check failed at tick " + std::to_string(tick) + ": " + difference;
}
