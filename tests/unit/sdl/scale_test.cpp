// SPDX-License-Identifier: MIT
// The desktop's scale factor: how each of its sources is read, the largest factor that leaves
// the game area whole, and the enlarging of what the game drew.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/sdl_scale.h"
#include "platform/sdl_x11_settings.h"
// After the test framework: Xlib's macros would break its templates.
#include "tests/unit/support/xsettings_owner.h"

namespace {

TEST(XSettings, AnIntegerIsFoundPastTheSettingsBeforeIt) {
  const auto bytes = XSettingsBytes("Gdk/WindowScalingFactor", 2, 7);
  EXPECT_EQ(XSettingsInteger(bytes, "Gdk/WindowScalingFactor"), 2);
  EXPECT_EQ(XSettingsInteger(bytes, "Gdk/WindowScaling"), std::nullopt);
  // A string is no factor.
  EXPECT_EQ(XSettingsInteger(bytes, "Net/ThemeName"), std::nullopt);
  // Cut short anywhere, the property gives nothing and is not read past its end.
  for (std::size_t size = 0; size < bytes.size(); ++size)
    EXPECT_EQ(XSettingsInteger(std::span(bytes.data(), size), "Gdk/WindowScalingFactor"),
              std::nullopt)
        << size << " bytes";
}

TEST(XSettings, MostSignificantByteFirstAndAColourBefore) {
  const std::vector<unsigned char> bytes = {
      MSBFirst, 0, 0, 0, 0,   0,   0,   1,   0,   0, 0, 2,  // order, serial 1, two settings
      2,        0, 0, 5, 'C', 'o', 'l', 'o', 'r', 0, 0, 0, 0, 0, 0, 1,  // a colour named "Color"
      0,        1, 0, 2, 0,   3,   0,   4,                              // its four channels
      0,        0, 0, 5, 'S', 'c', 'a', 'l', 'e', 0, 0, 0, 0, 0, 0, 1,  // an integer "Scale"
      0,        0, 0, 3};
  EXPECT_EQ(XSettingsInteger(bytes, "Scale"), 3);
  EXPECT_EQ(XSettingsInteger(bytes, "Color"), std::nullopt);
}

TEST(XSettings, AnUnknownTypeEndsTheReading) {
  auto bytes = XSettingsBytes("Gdk/WindowScalingFactor", 2, 1);
  bytes[12] = 9;  // the first setting's type
  EXPECT_EQ(XSettingsInteger(bytes, "Gdk/WindowScalingFactor"), std::nullopt);
}

TEST(ScaleSources, GdkScaleAndXftDpiAsFactors) {
  const struct {
    const char* Value;
    int Gdk, Dpi;
  } cases[] = {
      {"2", 2, 1},    {"1", 1, 1},      {"0", 1, 1},    {"-3", 1, 1},     {"3x", 3, 1},
      {"192", 64, 2}, {"191.9", 64, 1}, {"144", 64, 1}, {"288", 64, 3},   {"96", 64, 1},
      {"", 0, 0},     {"dpi", 1, 0},    {"48", 48, 1},  {"384.0", 64, 4},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FactorFromGdkScale(c.Value), c.Gdk) << "GDK_SCALE=" << c.Value;
    EXPECT_EQ(FactorFromDpi(c.Value), c.Dpi) << "Xft.dpi: " << c.Value;
  }
  EXPECT_EQ(FactorFromGdkScale(nullptr), 0);
}

TEST(FittingFactor, TheLargestThatLeavesTheGameAreaWhole) {
  const struct {
    int Asked, Width, Height, Chosen;
  } cases[] = {
      {2, 3840, 2160, 2}, {3, 3840, 2160, 3}, {4, 3840, 2160, 3}, {2, 1600, 1200, 2},
      {2, 1599, 1200, 1}, {2, 1600, 1199, 1}, {2, 1920, 1080, 1}, {1, 800, 600, 1},
      {2, 640, 480, 1},   {0, 3840, 2160, 1}, {8, 7680, 4320, 7}, {5, 5120, 2880, 4},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FittingFactor(c.Asked, c.Width, c.Height), c.Chosen)
        << c.Asked << " on " << c.Width << " x " << c.Height;
}

struct Surface {
  Surface(int w, int h)
      : S(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_XRGB8888)) {}
  ~Surface() { SDL_FreeSurface(S); }
  std::uint32_t& At(int x, int y) {
    return static_cast<std::uint32_t*>(S->pixels)[y * (S->pitch / 4) + x];
  }
  SDL_Surface* S;
};

// Every pixel of `to` inside `written` is the pixel of `from` it stands for; every other one
// kept the value it had.
void ExpectEnlarged(Surface& from, Surface& to, int k, const TRect& written, std::uint32_t kept) {
  for (int y = 0; y < to.S->h; ++y) {
    for (int x = 0; x < to.S->w; ++x) {
      const bool inside =
          x >= written.Left && x < written.Right && y >= written.Top && y < written.Bottom;
      ASSERT_EQ(to.At(x, y), inside ? from.At(x / k, y / k) : kept) << x << "," << y;
    }
  }
}

TEST(EnlargeArea, EachPixelASquareOnlyWhereItChanged) {
  for (int k : {2, 3}) {
    Surface from(40, 30);
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 40; ++x) from.At(x, y) = static_cast<std::uint32_t>(y * 1000 + x);
    Surface to(40 * k, 30 * k);
    SDL_FillRect(to.S, nullptr, 0xABCDEF);
    // Odd corners: the squares start at k times them.
    const TRect written = EnlargeArea(*from.S, TRect{3, 5, 17, 11}, k, *to.S);
    EXPECT_EQ(written, (TRect{3 * k, 5 * k, 17 * k, 11 * k}));
    ExpectEnlarged(from, to, k, written, 0xABCDEF);
  }
}

TEST(EnlargeArea, CutOffAtBothSurfacesEdges) {
  Surface from(40, 30);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) from.At(x, y) = static_cast<std::uint32_t>(y * 1000 + x);
  // A screen a pixel short of twice the game's, as while a new screen size is taken.
  Surface to(79, 59);
  SDL_FillRect(to.S, nullptr, 0x123456);
  const TRect written = EnlargeArea(*from.S, TRect{-5, -5, 50, 50}, 2, *to.S);
  EXPECT_EQ(written, (TRect{0, 0, 79, 59}));
  ExpectEnlarged(from, to, 2, written, 0x123456);
  EXPECT_TRUE(EnlargeArea(*from.S, TRect{40, 0, 45, 5}, 2, *to.S).IsEmpty());
}

}  // namespace
