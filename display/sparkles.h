// SPDX-License-Identifier: MIT
// A hundred sparkles twinkling over the game area. Each shows the eight sprite frames of the
// sparkle sheet one after another at a pace of its own, then moves to a new random place.
#pragma once

#include <array>
#include <cstdint>

#include "platform/graphics.h"

// The place of one sprite frame, and of its mask, in the sheet.
struct SpriteFrame {
  TCanvas* SourceCanvas;  // the sheet's surface, not owned
  std::int32_t ImageX;
  std::int32_t ImageY;
  std::int32_t MaskX;
  std::int32_t MaskY;
  std::int32_t Width;
  std::int32_t Height;
  bool operator==(const SpriteFrame&) const = default;
};

constexpr int SpriteFrameCount = 8;

struct Sparkle {
  std::int32_t X;          // left column of the sprite, 16..781
  std::int32_t Y;          // top row of the sprite, 16..581
  std::int32_t Frame;      // the sprite frame shown, 0..7
  std::int32_t Phase;      // 0 when a sprite frame begins, 52 more after each tick
  std::int32_t Threshold;  // how high Phase may climb before the next frame, 40..389
  SpriteFrame Frames[SpriteFrameCount];
};

constexpr int SparkleCount = 100;

extern std::array<Sparkle, SparkleCount> Sparkles;

// What a sparkle draws in a frame: the sprite frame it shows, where, and the count of changes of
// the sheet it is cut from. Two equal ones draw the same pixels.
struct SparkleImage {
  std::int32_t X;
  std::int32_t Y;
  SpriteFrame Sprite;  // no SourceCanvas: never seeded, draws nothing
  std::uint64_t SheetChanges;
  bool operator==(const SparkleImage&) const = default;
};
using SparkleImages = std::array<SparkleImage, SparkleCount>;

SparkleImage ImageOf(const Sparkle& sparkle);

void InitSpriteFrame(SpriteFrame& frame, TCanvas* canvas, std::int32_t imageX, std::int32_t imageY,
                     std::int32_t maskX, std::int32_t maskY, std::int32_t width,
                     std::int32_t height);
// Draws `frame` masked onto `canvas` at (x, y): the mask with AND, then the image with OR.
void DrawSparkleFrame(const SpriteFrame& frame, TCanvas* canvas, std::int32_t x, std::int32_t y);
// One tick of one sparkle.
void AdvanceSparkle(Sparkle& sparkle);

// Gives every sparkle a random place, frame and pace, and the frames of the sheet `sheet`.
void SeedSparkles(TCanvas* sheet);
// Draws the sparkles' images in index order, the higher index on top. With `advance`, each
// sparkle of Sparkles that draws is advanced right after its image is drawn.
void DrawSparkles(TCanvas& canvas, const SparkleImages& images, bool advance);
