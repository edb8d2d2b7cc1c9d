// SPDX-License-Identifier: MIT
// The desktop's scale factor on X11, set as the desktops set it: the game runs on a screen of
// (width / k) x (height / k) and the whole screen is that one enlarged, each pixel a k x k
// square. A factor that would cut the game area off gives way to the largest that fits; the
// factor is followed while the game runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "puzzle/board.h"
#include "tests/e2e/screen_check.h"
#include "tests/unit/support/scratch_folder.h"
// After the test framework: Xlib's macros would break its templates.
#include "tests/unit/support/xsettings_owner.h"

namespace {

constexpr TColor Aqua = RGB(0, 255, 255);

// The game's own screen of (width / k) x (height / k): bricks from its top-left corner and the
// frame centred on it.
struct GameScreen {
  const TBitmap& Frame;
  const TBitmap& Brick;
  int Left, Top;
  bool InFrame(int gx, int gy) const {
    return gx >= Left && gx < Left + FrameWidth && gy >= Top && gy < Top + FrameHeight;
  }
  TColor Pixel(int gx, int gy) const {
    return InFrame(gx, gy) ? Frame.Pixel(gx - Left, gy - Top) : Brick.Pixel(gx % 14, gy % 14);
  }
  // Whether the pixel's neighbours all have its colour, so that smoothing leaves it alone.
  bool Even(int gx, int gy) const {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (Pixel(std::max(gx + dx, 0), std::max(gy + dy, 0)) != Pixel(gx, gy)) return false;
    return true;
  }
};

// Blending with aqua lowers red and raises green and blue.
bool TouchedByAqua(TColor seen, TColor expected) {
  const auto channel = [](TColor c, int shift) { return (c >> shift) & 0xFF; };
  return channel(seen, 16) <= channel(expected, 16) && channel(seen, 8) >= channel(expected, 8) &&
         channel(seen, 0) >= channel(expected, 0);
}

// Pixels of the screen that differ from the game's own screen enlarged by k, each pixel a k x k
// square. A sparkle only ever turns a pixel aqua, so aqua passes in the game area. `smoothed`:
// the enlarging blends neighbouring pixels (a compositor's filter), so only pixels whose
// neighbours share their colour are compared, and in the game area any touched by aqua pass.
int ScaledMismatches(const TBitmap& screen, const TBitmap& frame, int k, bool smoothed = false) {
  const GameScreen game{frame, *Pictures().Image("Im_Kir").Picture(),
                        screen.Width() / k / 2 - FrameWidth / 2,
                        screen.Height() / k / 2 - FrameHeight / 2};
  int wrong = 0;
  for (int y = 0; y < screen.Height() / k * k; ++y) {
    for (int x = 0; x < screen.Width() / k * k; ++x) {
      const int gx = x / k;
      const int gy = y / k;
      if (smoothed && !game.Even(gx, gy)) continue;
      const TColor seen = screen.Pixel(x, y);
      const TColor expected = game.Pixel(gx, gy);
      if (seen == expected) continue;
      if (game.InFrame(gx, gy) && (seen == Aqua || (smoothed && TouchedByAqua(seen, expected))))
        continue;
      ++wrong;
    }
  }
  return wrong;
}

// Waits until the screen shows the current board at factor k; the mismatches last seen.
int AwaitScaledFrame(XSession& x, int k, bool smoothed = false) {
  const auto expected = ExpectedFrame();
  int wrong = -1;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline && x.GameRunning()) {
    wrong = ScaledMismatches(*x.Screenshot(), *expected, k, smoothed);
    if (wrong == 0) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return wrong;
}

// Xvfb starts afresh, root window properties and all, when its last client leaves: xrdb's
// resource would go with xrdb. A desktop always has a client of its own there (its window
// manager); this one stands in for it.
class DesktopClient {
 public:
  explicit DesktopClient(const std::string& display) : x_(XOpenDisplay(display.c_str())) {}
  ~DesktopClient() {
    if (x_ != nullptr) XCloseDisplay(x_);
  }
  DesktopClient(const DesktopClient&) = delete;
  DesktopClient& operator=(const DesktopClient&) = delete;

 private:
  Display* x_;
};

void SetXftDpi(XSession& x, int dpi) {
  ASSERT_EQ(RunProgram({"sh", "-c", "echo 'Xft.dpi: " + std::to_string(dpi) + "' | xrdb -merge"},
                       {"DISPLAY=" + x.Display()}),
            0);
}

// The three ways a desktop asks for its factor.
enum class Source { GdkScale, XSettings, XftDpi };

struct Asked {
  const char* Name;
  Source Via;
};

void PrintTo(const Asked& a, std::ostream* os) {
  *os << a.Name;
}

// Asks for `factor` through `via`; the environment entries the game is started with.
std::vector<std::string> Ask(XSession& x, Source via, int factor,
                             std::optional<XSettingsOwner>& owner) {
  std::vector<std::string> env = {"SDL_AUDIODRIVER=dummy"};
  switch (via) {
    case Source::GdkScale:
      env.push_back("GDK_SCALE=" + std::to_string(factor));
      break;
    case Source::XSettings:
      owner.emplace(x.Display(), "Gdk/WindowScalingFactor", factor);
      break;
    case Source::XftDpi:
      SetXftDpi(x, 96 * factor);
      break;
  }
  return env;
}

std::string Read(const std::filesystem::path& file) {
  std::ifstream in(file);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<char> ProgressOf(const std::filesystem::path& folder) {
  std::ifstream in(folder / "ur.dat", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class ScaleFactor : public testing::TestWithParam<Asked> {
 protected:
  ScratchFolder folder_{"pelmar-scale", ScratchFolder::Stay};
};

TEST_P(ScaleFactor, TwoDoublesTheWholeScreenOfAFourKDisplay) {
  XSession x(3840, 2160);
  DesktopClient desktop(x.Display());
  std::optional<XSettingsOwner> owner;
  const auto env = Ask(x, GetParam().Via, 2, owner);
  const auto err = folder_.Path() / "stderr";
  x.StartGame(folder_.Path(), env, err);
  CurrentLevel = 0;
  ResetGame();
  EXPECT_EQ(AwaitScaledFrame(x, 2), 0) << "level 1 on 1920 x 1080, doubled";
  const std::string key = WalkOneStep();
  ASSERT_FALSE(key.empty());
  x.Keys({key});
  EXPECT_EQ(AwaitScaledFrame(x, 2), 0) << "the keeper one square on, doubled";
  x.Keys({"Escape"});
  EXPECT_EQ(x.WaitForExit(10), 0);
  // The factor asked for is the one chosen: nothing to say.
  EXPECT_EQ(Read(err), "");
}

INSTANTIATE_TEST_SUITE_P(Sources, ScaleFactor,
                         testing::Values(Asked{"GdkScale", Source::GdkScale},
                                         Asked{"XSettings", Source::XSettings},
                                         Asked{"XftDpi", Source::XftDpi}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(ScaleFactorFit, TheLargestThatLeavesTheGameAreaWholeAndSaysSoWhenItDiffers) {
  const struct {
    const char* What;
    int Width, Height;
    Source Via;
    int Asked, Shown;
  } cases[] = {
      {"four on 4K", 3840, 2160, Source::XftDpi, 4, 3},
      {"two a pixel short", 1599, 1200, Source::XSettings, 2, 1},
      {"one on 4K, 1:1", 3840, 2160, Source::GdkScale, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    ScratchFolder folder("pelmar-scale-fit", ScratchFolder::Stay);
    XSession x(c.Width, c.Height);
    DesktopClient desktop(x.Display());
    std::optional<XSettingsOwner> owner;
    const auto env = Ask(x, c.Via, c.Asked, owner);
    const auto err = folder.Path() / "stderr";
    x.StartGame(folder.Path(), env, err);
    CurrentLevel = 0;
    ResetGame();
    EXPECT_EQ(AwaitScaledFrame(x, c.Shown), 0);
    x.Keys({"Escape"});
    EXPECT_EQ(x.WaitForExit(10), 0);
    const std::string said = Read(err);
    if (c.Shown == c.Asked) {
      EXPECT_EQ(said, "");
    } else {
      EXPECT_NE(said.find("scale factor " + std::to_string(c.Asked)), std::string::npos) << said;
      EXPECT_NE(said.find("shown at " + std::to_string(c.Shown)), std::string::npos) << said;
      EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    }
  }
}

// The desktop's settings changed under the running game: each change shows as a new screen
// size would, and the level goes on where it was.
TEST(ScaleFactorFollowed, AsTheDesktopChangesItWhileTheGameRuns) {
  ScratchFolder folder("pelmar-scale-followed", ScratchFolder::Stay);
  XSession x(3840, 2160);
  x.StartGame(folder.Path(), {"SDL_AUDIODRIVER=dummy"});
  CurrentLevel = 0;
  ResetGame();
  ASSERT_EQ(AwaitScaledFrame(x, 1), 0) << "no factor asked: 1:1";
  const std::string key = WalkOneStep();
  ASSERT_FALSE(key.empty());
  x.Keys({key});
  ASSERT_EQ(AwaitScaledFrame(x, 1), 0) << "a step taken";

  SetXftDpi(x, 192);
  EXPECT_EQ(AwaitScaledFrame(x, 2), 0) << "Xft.dpi 192";
  {
    // A settings daemon starts: its value goes before the resource's.
    XSettingsOwner owner(x.Display(), "Gdk/WindowScalingFactor", 1);
    EXPECT_EQ(AwaitScaledFrame(x, 1), 0) << "XSETTINGS 1 over Xft.dpi 192";
    owner.Set(3);
    EXPECT_EQ(AwaitScaledFrame(x, 3), 0) << "XSETTINGS 3";
    owner.Set(1);
    EXPECT_EQ(AwaitScaledFrame(x, 1), 0) << "XSETTINGS 1 again";
  }
  EXPECT_EQ(AwaitScaledFrame(x, 2), 0) << "the daemon gone: Xft.dpi 192 again";
  SetXftDpi(x, 96);
  EXPECT_EQ(AwaitScaledFrame(x, 1), 0) << "Xft.dpi 96";
  x.Keys({"Escape"});
  EXPECT_EQ(x.WaitForExit(10), 0);
  EXPECT_EQ(ProgressOf(folder.Path()), (std::vector<char>{0, 0, 0, 0}));
}

}  // namespace

namespace {

// On Wayland the compositor scales a window that knows nothing of scaling by the desktop's own
// factor: the game's screen is the compositor's at 1:1, and the whole of it comes out doubled.
// GDK_SCALE, read on X11 only, does not double it once more. Weston smooths as it enlarges, so
// the pixels between two colours are its own.
TEST(ScaleFactorWayland, TheCompositorEnlargesTheWholeGameWithNothingCutOff) {
  ScratchFolder folder("pelmar-scale-wayland", ScratchFolder::Stay);
  XSession x(2048, 1536);
  x.StartWayland(2);
  x.StartGame(folder.Path(), {"SDL_AUDIODRIVER=dummy", "GDK_SCALE=2"}, folder.Path() / "stderr");
  CurrentLevel = 0;
  ResetGame();
  EXPECT_EQ(AwaitScaledFrame(x, 2, true), 0) << "1024 x 768 doubled";
  const std::string key = WalkOneStep();
  ASSERT_FALSE(key.empty());
  x.Keys({key});
  EXPECT_EQ(AwaitScaledFrame(x, 2, true), 0) << "the keeper one square on, doubled";
  x.Keys({"Escape"});
  EXPECT_EQ(x.WaitForExit(10), 0);
  EXPECT_EQ(ProgressOf(folder.Path()), (std::vector<char>{0, 0, 0, 0}));
  EXPECT_EQ(Read(folder.Path() / "stderr"), "");
}

}  // namespace
