// SPDX-License-Identifier: MIT
// Every built-in picture: its size, the depth it is stored in and the colours it may hold.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/unit/assets/art.h"

namespace {

using namespace art;

// Name does double duty: it finds the picture and becomes the suffix of the generated test's name,
// so it must be unique and hold only letters, digits and underscores.
struct PictureCase {
  std::string Name;
  int Width;
  int Height;
  int Depth;
  std::set<TColor> Allowed;  // empty for the title, whose colours are families
};

// An empty set switches to the family rule instead of forbidding everything, so a row left empty
// by mistake is held to the title's colours.
bool Allows(const PictureCase& c, TColor colour) {
  if (!c.Allowed.empty()) return c.Allowed.contains(colour);
  return colour == Black || colour == Red || IsFace(colour) || IsSide(colour);
}

void PrintTo(const PictureCase& c, std::ostream* out) {
  *out << c.Name;
}

const PictureCase Cases[] = {
    {"Im_Kir", 14, 14, 8, {Black, BrickRed}},
    {"Im_z", 56, 14, 4, {Black, Aqua, White}},
    {"Im_V", 16, 64, 8, {Black, Yellow, Blue, LightGreen}},
    {"Im_G", 64, 16, 8, {Black, Yellow, Blue, LightGreen}},
    {"ImBit", 120, 20, 8, {Black, WallRed, Yellow, Blue, ChestOutline, DarkOlive, White}},
    {"Im_N", 313, 66, 24, {}},
    {"Im_U", 605, 23, 24, {Black, Yellow}},
    {"Im_R", 594, 31, 24, {Black, Yellow}},
    {"Im_W", 181, 21, 24, {Black, Yellow}},
};

class PictureTest : public testing::TestWithParam<PictureCase> {};

TEST_P(PictureTest, HasItsSize) {
  const TBitmap& picture = Picture(GetParam().Name);
  EXPECT_EQ(picture.Width(), GetParam().Width);
  EXPECT_EQ(picture.Height(), GetParam().Height);
}

TEST_P(PictureTest, IsStoredInItsDepth) {
  EXPECT_EQ(StoredDepth(GetParam().Name), GetParam().Depth);
}

// The check runs one way: a colour outside the set fails, but a listed colour that the picture
// never uses goes unnoticed.
TEST_P(PictureTest, HoldsOnlyItsColours) {
  for (TColor c : Colours(Picture(GetParam().Name)))
    EXPECT_TRUE(Allows(GetParam(), c)) << Name(c) << " in " << GetParam().Name;
}

INSTANTIATE_TEST_SUITE_P(Artwork, PictureTest, testing::ValuesIn(Cases),
                         [](const auto& info) { return info.param.Name; });

// The 8-bit pictures carry the colour cube as their palette, entry for entry.
TEST(CubePalette, HoldsTheEightByEightByFourLevels) {
  // Seven even steps of 32 would end at 224; the last level is 255 instead, so that entry 255 is
  // full white.
  const int redGreen[] = {0, 32, 64, 96, 128, 160, 192, 255};
  const int blue[] = {0, 64, 128, 255};
  for (const char* name : {"Im_Kir", "Im_V", "Im_G", "ImBit"}) {
    const Resource* resource = FindResource(name);
    // Fatal, because the pointer is read next; a missing picture also ends the loop for the names
    // after it.
    ASSERT_NE(resource, nullptr) << name;
    // The palette follows the 14-byte file header and the info header, whose first field is its
    // own length: with a length of 40 it starts at byte 54.
    const unsigned char* palette = resource->Data + 14 + Le32(resource->Data + 14);
    for (int i = 0; i < 256; ++i) {
      const unsigned char* entry = palette + 4 * i;  // blue, green, red, 0
      // The index packs three bits of red, three of green and two of blue. Entry 182 is 101 101 10
      // in binary, levels 5, 5 and 2: red 160, green 160, blue 128.
      ASSERT_EQ(entry[2], redGreen[i >> 5]) << name << " entry " << i;
      ASSERT_EQ(entry[1], redGreen[i >> 2 & 7]) << name << " entry " << i;
      ASSERT_EQ(entry[0], blue[i & 3]) << name << " entry " << i;
    }
  }
}

TEST(StandardPalette, HoldsTheSixteenColoursInOrder) {
  const TColor expected[16] = {
      RGB(0, 0, 0),       RGB(128, 0, 0),   RGB(0, 128, 0),   RGB(128, 128, 0),
      RGB(0, 0, 128),     RGB(128, 0, 128), RGB(0, 128, 128), RGB(192, 192, 192),
      RGB(128, 128, 128), RGB(255, 0, 0),   RGB(0, 255, 0),   RGB(255, 255, 0),
      RGB(0, 0, 255),     RGB(255, 0, 255), RGB(0, 255, 255), RGB(255, 255, 255)};
  const Resource* resource = FindResource("Im_z");
  ASSERT_NE(resource, nullptr);
  const unsigned char* palette = resource->Data + 14 + Le32(resource->Data + 14);
  for (int i = 0; i < 16; ++i) {
    // Entries are stored blue first while RGB takes red first, hence the reversed indices below.
    const unsigned char* entry = palette + 4 * i;
    EXPECT_EQ(RGB(entry[2], entry[1], entry[0]), expected[i]) << "entry " << i;
  }
}

}  // namespace
