// SPDX-License-Identifier: MIT
// The game's pictures loaded from the built-in files into picture controls of their own, for
// the tools, tests and benchmarks that compose frames without the game window. Each is found by
// the name of the control that holds it in the window's design.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "display/compositor.h"

class BuiltInPictures {
 public:
  BuiltInPictures();
  // The control of that name ("Im_z", "Im_Kir"); throws Exception for a name the design lacks.
  TImage& Image(std::string_view name) const;
  const FramePictures& Frame() const { return frame_; }

 private:
  std::vector<std::unique_ptr<TImage>> images_;
  FramePictures frame_{};
};
