// The game's pictures loaded from the built-in files into picture controls of their own, for
// the tools, tests and benchmarks that compose frames without the game window.
#pragma once

#include <memory>
#include <vector>

#include "display/compositor.h"

class BuiltInPictures {
 public:
  BuiltInPictures();
  const FramePictures& Frame() const { return frame_; }
  TImage& SparkleSheet() const { return *images_[7]; }                 // Im_z
  const TBitmap& BrickTile() const { return *images_[8]->Picture(); }  // Im_Kir

 private:
  std::vector<std::unique_ptr<TImage>> images_;
  FramePictures frame_{};
};
