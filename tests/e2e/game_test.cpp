// The real game binary on a real X server, played with real key presses and watched through
// screenshots, at three screen sizes.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

#include "display/compositor.h"
#include "platform/picture.h"
#include "puzzle/board.h"
#include "puzzle/move.h"
#include "tests/e2e/x_session.h"
#include "tests/unit/puzzle/level_solutions.h"

namespace fs = std::filesystem;

namespace {

constexpr TColor Aqua = RGB(0, 255, 255);

// The pictures, loaded the way the game loads them.
struct Pictures {
  Pictures() {
    for (const char* name : {"Im_V", "Im_G", "ImBit", "Im_R", "Im_W", "Im_U", "Im_N", "Im_Kir"}) {
      auto image = std::make_unique<TImage>(nullptr);
      image->SetPicture(LoadPicture(name));
      image->SetBounds(0, 0, image->Picture()->Width(), image->Picture()->Height());
      images.push_back(std::move(image));
    }
    frame = {images[0].get(), images[1].get(), images[2].get(), images[3].get(),
             images[4].get(), images[5].get(), images[6].get()};
  }
  const TBitmap& Brick() const { return *images[7]->Picture(); }
  std::vector<std::unique_ptr<TImage>> images;
  FramePictures frame{};
};

// The frame the headless compositor draws for the current board, sparkles aside.
std::unique_ptr<TBitmap> ExpectedFrame(const Pictures& pictures) {
  auto frame = std::make_unique<TBitmap>(FrameWidth, FrameHeight);
  frame->Canvas()->Brush.Color = clBlack;
  ComposeScene(*frame, pictures.frame);
  return frame;
}

// Pixels of the screen that differ from what the player should see: the frame at (left, top),
// cut off at the screen's edges, and bricks from the screen's top-left everywhere else. A
// sparkle only ever turns a pixel aqua, so an aqua pixel in the game area is allowed.
int Mismatches(const TBitmap& screen, const TBitmap& frame, const TBitmap& brick, int left,
               int top) {
  int wrong = 0;
  for (int y = 0; y < screen.Height(); ++y) {
    for (int x = 0; x < screen.Width(); ++x) {
      const int fx = x - left;
      const int fy = y - top;
      const TColor seen = screen.Pixel(x, y);
      if (fx >= 0 && fx < FrameWidth && fy >= 0 && fy < FrameHeight)
        wrong += seen != frame.Pixel(fx, fy) && seen != Aqua;
      else
        wrong += seen != brick.Pixel(x % 14, y % 14);
    }
  }
  return wrong;
}

class GameOnScreen : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("pelmar-e2e-" + std::to_string(getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    fs::copy(PELMAR_SOUND_DIR, folder_ / "Muzik");
  }
  void TearDown() override { fs::remove_all(folder_); }

  void WriteProgress(std::vector<char> bytes) {
    std::ofstream(folder_ / "ur.dat", std::ios::binary).write(bytes.data(), bytes.size());
  }
  std::vector<char> Progress() {
    std::ifstream in(folder_ / "ur.dat", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  // Loads `level` as the game does, so the expected frame can be drawn.
  void Load(int level) {
    CurrentLevel = level;
    ResetGame();
  }

  // Waits until the screen shows the current board at (left, top); the mismatches last seen.
  int AwaitFrame(XSession& x, int left, int top) {
    const auto expected = ExpectedFrame(pictures_);
    int wrong = -1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (std::chrono::steady_clock::now() < deadline && x.GameRunning()) {
      wrong = Mismatches(*x.Screenshot(), *expected, pictures_.Brick(), left, top);
      if (wrong == 0) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return wrong;
  }

  // The arrow key that walks the keeper onto free floor, applied to the expected board too.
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

  Pictures pictures_;
  fs::path folder_;
};

TEST_F(GameOnScreen, At1024x768TheGameIsCentredAndTheKeeperWalks) {
  XSession x(1024, 768);
  x.StartGame(folder_, {"SDL_AUDIODRIVER=dummy"});
  Load(0);
  EXPECT_EQ(AwaitFrame(x, 112, 84), 0) << "level 1 at (112, 84) among the bricks";
  const std::string key = WalkOneStep();
  ASSERT_FALSE(key.empty());
  x.Keys({key});
  EXPECT_EQ(AwaitFrame(x, 112, 84), 0) << "the keeper one square on after " << key;
  x.Keys({"Escape"});
  EXPECT_EQ(x.WaitForExit(10), 0);
  EXPECT_EQ(Progress(), (std::vector<char>{0, 0, 0, 0}));
}

TEST_F(GameOnScreen, At800x600TheGameFillsTheScreenAndTheNextRunResumes) {
  WriteProgress({3, 0, 0, 0});
  Load(3);
  for (int run = 0; run < 2; ++run) {
    XSession x(800, 600);
    x.StartGame(folder_, {"SDL_AUDIODRIVER=dummy"});
    EXPECT_EQ(AwaitFrame(x, 0, 0), 0) << "level 4 filling the screen, run " << run;
    x.Keys({"Escape"});
    EXPECT_EQ(x.WaitForExit(10), 0);
    EXPECT_EQ(Progress(), (std::vector<char>{3, 0, 0, 0}));
  }
}

TEST_F(GameOnScreen, At640x480TheGameAreaIsCutOffAndPlaysOn) {
  XSession x(640, 480);
  x.StartGame(folder_, {"SDL_AUDIODRIVER=dummy"});
  Load(0);
  EXPECT_EQ(AwaitFrame(x, -80, -60), 0) << "the middle 640 x 480 of the game area";
  const std::string key = WalkOneStep();
  x.Keys({key});
  EXPECT_EQ(AwaitFrame(x, -80, -60), 0) << "the keeper moved after " << key;
  x.Keys({"Escape"});
  EXPECT_EQ(x.WaitForExit(10), 0);
}

// The sizes of the groups of touching aqua pixels in the game area at (left, top).
std::set<int> SparkleSizes(const TBitmap& screen, int left, int top) {
  std::vector<char> seen(static_cast<std::size_t>(FrameWidth) * FrameHeight, 0);
  auto aqua = [&](int x, int y) {
    return x >= 0 && y >= 0 && x < FrameWidth && y < FrameHeight &&
           screen.Pixel(left + x, top + y) == Aqua;
  };
  std::set<int> sizes;
  for (int y = 0; y < FrameHeight; ++y) {
    for (int x = 0; x < FrameWidth; ++x) {
      if (seen[y * FrameWidth + x] || !aqua(x, y)) continue;
      int size = 0;
      std::vector<std::pair<int, int>> todo = {{x, y}};
      seen[y * FrameWidth + x] = 1;
      while (!todo.empty()) {
        const auto [cx, cy] = todo.back();
        todo.pop_back();
        ++size;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx)
            if (aqua(cx + dx, cy + dy) && !seen[(cy + dy) * FrameWidth + cx + dx]) {
              seen[(cy + dy) * FrameWidth + cx + dx] = 1;
              todo.push_back({cx + dx, cy + dy});
            }
      }
      sizes.insert(size);
    }
  }
  return sizes;
}

TEST_F(GameOnScreen, SparklesTwinkleAndMoveOverAnUnchangedFrame) {
  XSession x(1024, 768);
  x.StartGame(folder_, {"SDL_AUDIODRIVER=dummy"});
  Load(0);
  ASSERT_EQ(AwaitFrame(x, 112, 84), 0);
  const auto expected = ExpectedFrame(pictures_);
  std::set<int> sizes;
  std::set<std::pair<int, int>> firstSparkles;
  int changed = 0;
  for (int shot = 0; shot < 12; ++shot) {
    const auto screen = x.Screenshot();
    EXPECT_EQ(Mismatches(*screen, *expected, pictures_.Brick(), 112, 84), 0) << "shot " << shot;
    const std::set<int> now = SparkleSizes(*screen, 112, 84);
    sizes.insert(now.begin(), now.end());
    std::set<std::pair<int, int>> aqua;
    for (int y = 0; y < FrameHeight; ++y)
      for (int px = 0; px < FrameWidth; ++px)
        if (screen->Pixel(112 + px, 84 + y) == Aqua) aqua.insert({px, y});
    if (shot == 0) firstSparkles = aqua;
    changed += aqua != firstSparkles;
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
  }
  // Over two seconds sparkles show at each of their sizes, from a point to the full star, and
  // the picture of them keeps changing.
  for (int size : {1, 5, 13, 21}) EXPECT_TRUE(sizes.count(size)) << "no sparkle of " << size;
  EXPECT_GE(changed, 10);
  x.Keys({"Escape"});
  EXPECT_EQ(x.WaitForExit(10), 0);
}

// The X key names of a stored solution's moves.
std::vector<std::string> SolutionKeys(std::string_view moves) {
  std::vector<std::string> keys;
  for (char move : moves) {
    switch (std::tolower(move)) {
      case 'l':
        keys.push_back("Left");
        break;
      case 'r':
        keys.push_back("Right");
        break;
      case 'u':
        keys.push_back("Up");
        break;
      case 'd':
        keys.push_back("Down");
        break;
    }
  }
  return keys;
}

TEST_F(GameOnScreen, SolvingTheFirstLevelBringsTheSecondAndQuittingKeepsIt) {
  XSession x(1024, 768);
  x.StartGame(folder_, {"SDL_AUDIODRIVER=dummy"});
  Load(0);
  ASSERT_EQ(AwaitFrame(x, 112, 84), 0) << "level 1";
  x.Keys(SolutionKeys(LevelSolutions[0]));
  Load(1);
  EXPECT_EQ(AwaitFrame(x, 112, 84), 0) << "level 2 after the last chest of level 1";
  x.Keys({"Escape"});
  EXPECT_EQ(x.WaitForExit(10), 0);
  EXPECT_EQ(Progress(), (std::vector<char>{1, 0, 0, 0}));
}

TEST_F(GameOnScreen, ACloseRequestWritesTheProgressToo) {
  WriteProgress({2});
  XSession x(1024, 768);
  x.StartGame(folder_, {"SDL_AUDIODRIVER=dummy"});
  Load(2);
  EXPECT_EQ(AwaitFrame(x, 112, 84), 0) << "level 3 from a one-byte file";
  x.TerminateGame();
  EXPECT_EQ(x.WaitForExit(10), 0);
  EXPECT_EQ(Progress(), (std::vector<char>{2, 0, 0, 0}));
}

}  // namespace
