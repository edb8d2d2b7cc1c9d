// The real game binary where its surroundings are not what it expects: no sound device, no
// Muzik folder, a folder where the progress file should be, and a screen smaller than the game
// area. In each it starts, shows level 1, lets the keeper walk, takes Enter and Delete, and ends
// with exit code 0 on Escape.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "display/compositor.h"
#include "platform/picture.h"
#include "puzzle/board.h"
#include "puzzle/move.h"
#include "tests/e2e/x_session.h"

namespace fs = std::filesystem;

namespace {

constexpr TColor Aqua = RGB(0, 255, 255);

// The game area as the compositor draws it headless for the current board, sparkles aside.
std::unique_ptr<TBitmap> ExpectedFrame() {
  static std::vector<std::unique_ptr<TImage>> images;
  if (images.empty()) {
    for (const char* name : {"Im_V", "Im_G", "ImBit", "Im_R", "Im_W", "Im_U", "Im_N"}) {
      auto image = std::make_unique<TImage>(nullptr);
      image->SetPicture(LoadPicture(name));
      image->SetBounds(0, 0, image->Picture()->Width(), image->Picture()->Height());
      images.push_back(std::move(image));
    }
  }
  const FramePictures pictures{images[0].get(), images[1].get(), images[2].get(), images[3].get(),
                               images[4].get(), images[5].get(), images[6].get()};
  auto frame = std::make_unique<TBitmap>(FrameWidth, FrameHeight);
  frame->Canvas()->Brush.Color = clBlack;
  ComposeScene(*frame, pictures);
  return frame;
}

// Pixels of the visible part of the game area, centred on the screen, that are not the frame.
// A sparkle only ever turns a pixel aqua, so aqua passes.
int Mismatches(const TBitmap& screen, const TBitmap& frame) {
  const int left = screen.Width() / 2 - FrameWidth / 2;
  const int top = screen.Height() / 2 - FrameHeight / 2;
  int wrong = 0;
  for (int y = std::max(0, top); y < std::min(screen.Height(), top + FrameHeight); ++y)
    for (int x = std::max(0, left); x < std::min(screen.Width(), left + FrameWidth); ++x) {
      const TColor seen = screen.Pixel(x, y);
      wrong += seen != frame.Pixel(x - left, y - top) && seen != Aqua;
    }
  return wrong;
}

struct Surroundings {
  const char* Name;
  int ScreenWidth;
  int ScreenHeight;
  const char* AudioDriver;  // SDL_AUDIODRIVER
  bool Muzik;               // the sound folder is there
  bool ProgressIsAFolder;   // "ur.dat" is a folder
};

void PrintTo(const Surroundings& s, std::ostream* os) {
  *os << s.Name;
}

class Robustness : public testing::TestWithParam<Surroundings> {
 protected:
  void SetUp() override {
    const Surroundings& s = GetParam();
    folder_ = fs::temp_directory_path() / ("pelmar-robust-" + std::to_string(getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    if (s.Muzik) fs::copy(PELMAR_SOUND_DIR, folder_ / "Muzik");
    if (s.ProgressIsAFolder) fs::create_directories(folder_ / "ur.dat");
    CurrentLevel = 0;
    ResetGame();
  }
  void TearDown() override { fs::remove_all(folder_); }

  // Waits until the screen shows the current board; the mismatches last seen.
  int AwaitFrame(XSession& x) {
    const auto expected = ExpectedFrame();
    int wrong = -1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (std::chrono::steady_clock::now() < deadline && x.GameRunning()) {
      wrong = Mismatches(*x.Screenshot(), *expected);
      if (wrong == 0) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return wrong;
  }

  // The arrow that walks the keeper onto free floor, made on the expected board too.
  std::string WalkOneStep() {
    const struct {
      const char* Key;
      int Dx, Dy;
    } arrows[] = {{"Left", -1, 0}, {"Right", 1, 0}, {"Up", 0, -1}, {"Down", 0, 1}};
    for (const auto& a : arrows) {
      const CellCode there = LevelBoards[CurrentLevel][KeeperRow + a.Dy][KeeperCol + a.Dx];
      if (there != CellFloor && there != CellGoal) continue;
      TargetCol = KeeperCol + a.Dx;
      TargetRow = KeeperRow + a.Dy;
      TryMove();
      return a.Key;
    }
    return "";
  }

  fs::path folder_;
};

TEST_P(Robustness, StartsShowsLevelOnePlaysAndEndsCleanly) {
  const Surroundings& s = GetParam();
  XSession x(s.ScreenWidth, s.ScreenHeight);
  x.StartGame(folder_, {std::string("SDL_AUDIODRIVER=") + s.AudioDriver});
  ASSERT_EQ(AwaitFrame(x), 0) << "level 1 in the middle of the screen";
  const std::string key = WalkOneStep();
  ASSERT_FALSE(key.empty());
  x.Keys({key});
  EXPECT_EQ(AwaitFrame(x), 0) << "the keeper one square on after " << key;
  // Enter starts the level again, Delete the game: both show level 1 as it starts.
  ResetGame();
  x.Keys({key, "Return"});
  EXPECT_EQ(AwaitFrame(x), 0) << "level 1 again after Enter";
  x.Keys({key, "Delete"});
  EXPECT_EQ(AwaitFrame(x), 0) << "level 1 again after Delete";
  EXPECT_TRUE(x.GameRunning());
  x.Keys({"Escape"});
  EXPECT_EQ(x.WaitForExit(10), 0);
  if (s.ProgressIsAFolder) {
    EXPECT_TRUE(fs::is_directory(folder_ / "ur.dat"));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Surroundings, Robustness,
    testing::Values(
        // SDL knows no driver of that name, so no sound device opens: the game plays silent.
        Surroundings{"NoSoundDevice", 1024, 768, "none", true, false},
        // Every cue's file is missing: the stand-in chime plays instead.
        Surroundings{"NoMuzikFolder", 1024, 768, "dummy", false, false},
        // The progress file cannot be read or written: level 1, and the folder stays.
        Surroundings{"ProgressFileIsAFolder", 1024, 768, "dummy", true, true},
        // The middle 640 x 480 of the game area shows; the rest is cut off.
        Surroundings{"SmallScreen640x480", 640, 480, "dummy", true, false}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
