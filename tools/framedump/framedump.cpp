// SPDX-License-Identifier: MIT
// Writes the first frame of every built-in level as a PNG, the way the game composes it, so a
// person can look at the levels and the artwork without starting the game.
// Usage: framedump [folder]   (default: the working directory)
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "display/compositor.h"
#include "display/random.h"
#include "display/sparkles.h"
#include "platform/exception.h"
#include "puzzle/board.h"
#include "tools/pictures/builtin_pictures.h"
#include "tools/pictures/picture_files.h"

int main(int argc, char** argv) {
  const std::filesystem::path folder = argc > 1 ? argv[1] : ".";
  try {
    const BuiltInPictures pictures;
    TBitmap frame(FrameWidth, FrameHeight);
    frame.Canvas()->Brush.Color = clBlack;
    SeedRandom(2026);
    SeedSparkles(pictures.Image("Im_z").Canvas());
    std::filesystem::create_directories(folder);
    for (int level = 0; level < LevelCount; ++level) {
      CurrentLevel = level;
      ResetGame();
      // A few ticks in, so the sparkles show at different sizes.
      for (int tick = 0; tick < 12; ++tick)
        ComposeFrame(frame, RecordFrame(pictures.Frame(), frame));
      const auto path = folder / ("level" + std::to_string(level + 1) + ".png");
      SavePicturePng(frame, path.string());
      std::printf("%s\n", path.c_str());
    }
  } catch (const Exception& e) {
    std::fprintf(stderr, "framedump: %s\n", e.what());
    return 1;
  }
  return 0;
}
