// SPDX-License-Identifier: MIT
// The program icon MAINICON: one 32 x 32 image in 16 colours with its transparency mask, and
// the window's reading of it through SDL2_image.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

#include "tests/unit/assets/art.h"

namespace {

using namespace art;

constexpr int Size = 32;

class IconTest : public testing::Test {
 protected:
  void SetUp() override {
    icon_ = FindResource("MAINICON");
    ASSERT_NE(icon_, nullptr);
    ASSERT_GE(icon_->Size, 22u + 40u + 64u + 512u + 128u);
    image_ = icon_->Data + Le32(icon_->Data + 18);
  }

  // The image's palette colour of the pixel, from the 4-bit colour rows (stored bottom-up).
  TColor Colour(int x, int y) const {
    const unsigned char* palette = image_ + 40;
    const unsigned char* row = palette + 64 + (Size - 1 - y) * 16;
    const int index = x % 2 == 0 ? row[x / 2] >> 4 : row[x / 2] & 0x0F;
    return RGB(palette[4 * index + 2], palette[4 * index + 1], palette[4 * index]);
  }

  // The mask bit: set where the icon is transparent (rows bottom-up, 4 bytes each).
  bool Transparent(int x, int y) const {
    const unsigned char* mask = image_ + 40 + 64 + 512;
    return (mask[(Size - 1 - y) * 4 + x / 8] >> (7 - x % 8) & 1) != 0;
  }

  const Resource* icon_ = nullptr;
  const unsigned char* image_ = nullptr;
};

TEST_F(IconTest, HeadersDescribeOne32By32ImageInSixteenColours) {
  const unsigned char* d = icon_->Data;
  EXPECT_EQ(Le16(d), 0u);      // reserved
  EXPECT_EQ(Le16(d + 2), 1u);  // an icon, not a cursor
  EXPECT_EQ(Le16(d + 4), 1u);  // one image
  EXPECT_EQ(d[6], Size);
  EXPECT_EQ(d[7], Size);
  EXPECT_EQ(d[8], 16);  // colours
  EXPECT_EQ(Le16(d + 12), 4u);
  EXPECT_EQ(Le32(d + 14) + Le32(d + 18), icon_->Size) << "the image runs to the end of the file";
  EXPECT_EQ(Le32(image_), 40u);
  EXPECT_EQ(static_cast<int>(Le32(image_ + 4)), Size);
  EXPECT_EQ(static_cast<int>(Le32(image_ + 8)), 2 * Size) << "colour rows and mask rows";
  EXPECT_EQ(Le16(image_ + 14), 4u);
  EXPECT_EQ(Le32(image_ + 16), 0u) << "uncompressed";
}

TEST_F(IconTest, MaskKeepsTheChestAndClearsEverythingAroundIt) {
  TRect chest{Size, Size, 0, 0};
  std::set<TColor> kept;
  for (int y = 0; y < Size; ++y) {
    for (int x = 0; x < Size; ++x) {
      if (Transparent(x, y)) {
        // Black under the mask, so the icon shows nothing there on any background.
        EXPECT_EQ(Colour(x, y), Black) << x << "," << y;
        continue;
      }
      kept.insert(Colour(x, y));
      chest = {std::min(chest.Left, x), std::min(chest.Top, y), std::max(chest.Right, x + 1),
               std::max(chest.Bottom, y + 1)};
    }
  }
  EXPECT_EQ(kept, (std::set<TColor>{Yellow, Olive, Blue}));
  // The chest of the box tile at its own size, 18 x 17, in the middle.
  EXPECT_EQ(chest.Width(), 18);
  EXPECT_EQ(chest.Height(), 17);
  EXPECT_LE(std::abs(chest.Left - (Size - chest.Right)), 1);
  EXPECT_LE(std::abs(chest.Top - (Size - chest.Bottom)), 1);
}

TEST_F(IconTest, ShowsTheBoxTilesChestInOlive) {
  // Where the box tile has its chest (x 1-18, y 1-17), the icon has the same drawing, with the
  // tile's dark outline turned olive.
  const auto box = Part(Picture("ImBit"), 40, 0, 20, 20);
  const TRect kept = [&] {
    for (int y = 0; y < Size; ++y)
      for (int x = 0; x < Size; ++x)
        if (!Transparent(x, y)) return Rect(x, y, x + 1, y + 1);
    return TRect{};
  }();
  // The first kept pixel is the handle's top left: (8, 1) in the tile.
  const int dx = kept.Left - 8, dy = kept.Top - 1;
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 20; ++x) {
      const TColor tile = box->Pixel(x, y);
      const TColor expected = tile == ChestOutline ? Olive : tile;
      EXPECT_EQ(Name(Colour(x + dx, y + dy)), Name(expected)) << x << "," << y;
      EXPECT_EQ(Transparent(x + dx, y + dy), tile == Black) << x << "," << y;
    }
  }
}

// The window gets its icon through SDL2_image, which must read it.
TEST_F(IconTest, DecodesWithTheLibraryThatSetsTheWindowIcon) {
  SDL_Surface* read =
      IMG_Load_RW(SDL_RWFromConstMem(icon_->Data, static_cast<int>(icon_->Size)), 1);
  ASSERT_NE(read, nullptr) << IMG_GetError();
  SDL_Surface* decoded = SDL_ConvertSurfaceFormat(read, SDL_PIXELFORMAT_XRGB8888, 0);
  SDL_FreeSurface(read);
  ASSERT_EQ(decoded->w, Size);
  ASSERT_EQ(decoded->h, Size);
  for (int y = 0; y < Size; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(
        static_cast<const std::uint8_t*>(decoded->pixels) + y * decoded->pitch);
    for (int x = 0; x < Size; ++x)
      if (!Transparent(x, y)) {
        EXPECT_EQ(Name(row[x] & 0xFFFFFF), Name(Colour(x, y))) << x << "," << y;
      }
  }
  SDL_FreeSurface(decoded);
}

}  // namespace
