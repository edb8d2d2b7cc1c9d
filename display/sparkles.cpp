// SPDX-License-Identifier: MIT
#include "display/sparkles.h"

#include "display/random.h"

std::array<Sparkle, SparkleCount> Sparkles;

namespace {

constexpr int PhaseStep = 52;
constexpr int CellSize = 7;

// A sprite always lies inside the 800 x 600 game area, clear of the left and top border.
void NewPlace(Sparkle& sparkle) {
  // X runs from 16 to 781, so the 7-pixel sprite ends at 788 at the latest; it can overlap the
  // right border, which starts at 784.
  sparkle.X = RandomBelow(766) + 16;
  sparkle.Y = RandomBelow(566) + 16;
}

std::int32_t NewThreshold() {
  return RandomBelow(350) + 40;
}

}  // namespace

void InitSpriteFrame(SpriteFrame& frame, TCanvas* canvas, std::int32_t imageX, std::int32_t imageY,
                     std::int32_t maskX, std::int32_t maskY, std::int32_t width,
                     std::int32_t height) {
  frame = SpriteFrame{canvas, imageX, imageY, maskX, maskY, width, height};
}

// Two passes over the same place: the AND with the mask clears the sprite's shape to black, then
// the OR adds its colours there. The canvas is left in cmSrcPaint, and DrawScene sets cmSrcCopy
// again before the next frame.
void DrawSparkleFrame(const SpriteFrame& frame, TCanvas* canvas, std::int32_t x, std::int32_t y) {
  const TRect dest{x, y, x + frame.Width, y + frame.Height};
  canvas->CopyMode = cmSrcAnd;
  canvas->CopyRect(
      dest, *frame.SourceCanvas,
      TRect{frame.MaskX, frame.MaskY, frame.MaskX + frame.Width, frame.MaskY + frame.Height});
  canvas->CopyMode = cmSrcPaint;
  canvas->CopyRect(
      dest, *frame.SourceCanvas,
      TRect{frame.ImageX, frame.ImageY, frame.ImageX + frame.Width, frame.ImageY + frame.Height});
}

// Thresholds run from 40 to 389 and set the pace. At 40 the first step, 52, already passes, so the
// cell changes on each tick; at 389 seven steps reach only 364 and the eighth, 416, changes it.
void AdvanceSparkle(Sparkle& sparkle) {
  sparkle.Phase += PhaseStep;
  if (sparkle.Phase <= sparkle.Threshold) return;
  sparkle.Phase = 0;
  ++sparkle.Frame;
  if (sparkle.Frame < SpriteFrameCount) return;
  // A life is over: the next one starts elsewhere, at a pace of its own.
  sparkle.Frame = 0;
  NewPlace(sparkle);
  sparkle.Threshold = NewThreshold();
}

void SeedSparkles(TCanvas* sheet) {
  for (Sparkle& sparkle : Sparkles) {
    NewPlace(sparkle);
    // A random first cell keeps the sparkles from starting their lives in step.
    sparkle.Frame = RandomBelow(SpriteFrameCount);
    sparkle.Phase = 0;
    sparkle.Threshold = NewThreshold();
    // Images lie in the sheet's top row and masks in the row below: cell 3 has its image at (21,
    // 0) and its mask at (21, 7).
    for (int j = 0; j < SpriteFrameCount; ++j)
      InitSpriteFrame(sparkle.Frames[j], sheet, CellSize * j, 0, CellSize * j, CellSize, CellSize,
                      CellSize);
  }
}

// Phase and Threshold are left out, so a sparkle still waiting in its cell gives an equal image
// and causes no damage.
SparkleImage ImageOf(const Sparkle& sparkle) {
  const SpriteFrame& sprite = sparkle.Frames[sparkle.Frame];
  const std::uint64_t sheetChanges =
      sprite.SourceCanvas != nullptr ? sprite.SourceCanvas->Changes() : 0;
  return SparkleImage{sparkle.X, sparkle.Y, sprite, sheetChanges};
}

void DrawSparkles(TCanvas& canvas, const SparkleImages& images, bool advance) {
  for (std::size_t i = 0; i < images.size(); ++i) {
    const SparkleImage& image = images[i];
    // Never seeded (an exception cut the start-up short): it has no sheet to draw from.
    if (image.Sprite.SourceCanvas == nullptr) continue;
    DrawSparkleFrame(image.Sprite, &canvas, image.X, image.Y);
    // Moves the live sparkle, not the recorded image, so a later DrawFrame of the same record
    // still gives the same pixels. It runs even when the clip hides the draw, which keeps the pace
    // independent of the damage.
    if (advance) AdvanceSparkle(Sparkles[i]);
  }
}
