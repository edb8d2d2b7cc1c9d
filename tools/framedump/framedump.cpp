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
#include "platform/picture.h"
#include "puzzle/board.h"

namespace {

std::unique_ptr<TImage> Picture(const char* name) {
  auto image = std::make_unique<TImage>(nullptr);
  image->SetPicture(LoadPicture(name));
  image->SetBounds(0, 0, image->Picture()->Width(), image->Picture()->Height());
  return image;
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path folder = argc > 1 ? argv[1] : ".";
  try {
    std::vector<std::unique_ptr<TImage>> images;
    for (const char* name : {"Im_V", "Im_G", "ImBit", "Im_R", "Im_W", "Im_U", "Im_N", "Im_z"})
      images.push_back(Picture(name));
    const FramePictures pictures{images[0].get(), images[1].get(), images[2].get(),
                                 images[3].get(), images[4].get(), images[5].get(),
                                 images[6].get()};
    TBitmap frame(FrameWidth, FrameHeight);
    frame.Canvas()->Brush.Color = clBlack;
    SeedRandom(2026);
    SeedSparkles(images[7]->Canvas());
    std::filesystem::create_directories(folder);
    for (int level = 0; level < LevelCount; ++level) {
      CurrentLevel = level;
      ResetGame();
      // A few ticks in, so the sparkles show at different sizes.
      for (int tick = 0; tick < 12; ++tick) ComposeFrame(frame, pictures);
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
