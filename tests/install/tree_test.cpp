// SPDX-License-Identifier: MIT
// Where `cmake --install` puts the game's files, for any prefix, and the icons it makes from
// the built-in one.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/resources.h"
#include "tests/install/installed_tree.h"

namespace fs = std::filesystem;

namespace {

std::vector<char> Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(InstallTree, PutsEachFileWhereTheDesktopAndTheGameLookForIt) {
  for (const std::string prefix : {"/usr", "/opt/pelmar-test", "/home/player/.local"}) {
    SCOPED_TRACE(prefix);
    const InstalledTree tree(prefix);
    const auto command = tree / "bin/pelmar";
    ASSERT_TRUE(fs::is_regular_file(command));
    EXPECT_NE(fs::status(command).permissions() & fs::perms::others_exec, fs::perms::none);
    // The installed game finds its sounds from its own folder: <bin>/../share/pelmar/Muzik.
    for (const char* sound : {"hod.wav", "sunduk.wav", "newur.wav"})
      EXPECT_EQ(Bytes(tree / ("bin/../share/pelmar/Muzik/" + std::string(sound))),
                Bytes(fs::path(PELMAR_SOURCE_DIR) / "assets/Muzik" / sound))
          << sound;
    for (const char* file :
         {"share/applications/pelmar.desktop", "share/metainfo/org.example.pelmar.metainfo.xml",
          "share/man/man6/pelmar.6", "share/doc/pelmar/README.md"})
      EXPECT_TRUE(fs::is_regular_file(tree / file)) << file;
    EXPECT_EQ(Bytes(tree / "share/doc/pelmar/README.md"),
              Bytes(fs::path(PELMAR_SOURCE_DIR) / "README.md"));
  }
}

struct FreeSurface {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, FreeSurface>;

// A picture as ARGB8888, transparency kept.
Surface Argb(SDL_Surface* decoded) {
  if (decoded == nullptr) return nullptr;
  Surface converted(SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0));
  SDL_FreeSurface(decoded);
  return converted;
}

std::uint32_t Pixel(const Surface& s, int x, int y) {
  return reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) +
                                                y * s->pitch)[x];
}

class Icons : public testing::Test {
 protected:
  void SetUp() override {
    const Resource* icon = FindResource("MAINICON");
    ASSERT_NE(icon, nullptr);
    drawn_ = Argb(IMG_Load_RW(SDL_RWFromConstMem(icon->Data, static_cast<int>(icon->Size)), 1));
    ASSERT_TRUE(drawn_) << SDL_GetError();
    ASSERT_EQ(drawn_->w, 32);
    ASSERT_EQ(drawn_->h, 32);
  }

  Surface Installed(int size) {
    const std::string edge = std::to_string(size);
    const auto path = tree_ / ("share/icons/hicolor/" + edge + "x" + edge + "/apps/pelmar.png");
    return Argb(IMG_Load(path.c_str()));
  }

  InstalledTree tree_;
  Surface drawn_;
};

TEST_F(Icons, ThirtyTwoIsTheBuiltInIconAsDrawnWithItsTransparency) {
  const Surface icon = Installed(32);
  ASSERT_TRUE(icon) << SDL_GetError();
  ASSERT_EQ(icon->w, 32);
  ASSERT_EQ(icon->h, 32);
  int transparent = 0;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      ASSERT_EQ(Pixel(icon, x, y), Pixel(drawn_, x, y)) << "at " << x << ", " << y;
      transparent += Pixel(icon, x, y) >> 24 == 0;
    }
  EXPECT_GT(transparent, 0) << "the mask around the chest is kept";
}

// Scaled without smoothing: pixel (x, y) of an icon of size s is pixel (32x/s, 32y/s) of the
// drawn one, so at 64, 128 and 256 every drawn pixel is a square of 2, 4 or 8 and at 48 the
// rows and columns are repeated once or twice by turns. A blended pixel would be a new colour.
TEST_F(Icons, LargerSizesRepeatEachPixelOfTheDrawnIcon) {
  for (const int size : {48, 64, 128, 256}) {
    SCOPED_TRACE(size);
    const Surface icon = Installed(size);
    ASSERT_TRUE(icon) << SDL_GetError();
    ASSERT_EQ(icon->w, size);
    ASSERT_EQ(icon->h, size);
    int wrong = 0;
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x)
        wrong += Pixel(icon, x, y) != Pixel(drawn_, x * 32 / size, y * 32 / size);
    EXPECT_EQ(wrong, 0);
  }
}

}  // namespace
