// SPDX-License-Identifier: MIT
// How long the game takes from exec to its first frame on the screen, watched from outside:
// an X client that starts the game and reads rows of the screen back until they show the
// frame of level 1, as the compositor draws it headless (sparkle pixels aside).
//
// Usage: startup_probe GAME RUNS   (on the X display named by DISPLAY)
// Each run starts the game in a fresh empty folder, so it opens level 1, and ends it with
// SIGTERM once the frame is seen.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "display/compositor.h"
#include "platform/picture.h"
#include "puzzle/board.h"
#include "tests/unit/support/scratch_folder.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr TColor Aqua = RGB(0, 255, 255);
// Rows of the game area compared: border, title, board, key help, credit line, web address.
constexpr int Rows[] = {8, 40, 300, 470, 550, 575};

// The first frame of level 1 without its sparkles.
std::unique_ptr<TBitmap> ExpectedFrame() {
  std::vector<std::unique_ptr<TImage>> images;
  for (const char* name : {"Im_V", "Im_G", "ImBit", "Im_R", "Im_W", "Im_U", "Im_N"}) {
    auto image = std::make_unique<TImage>(nullptr);
    image->SetPicture(LoadPicture(name));
    image->SetBounds(0, 0, image->Picture()->Width(), image->Picture()->Height());
    images.push_back(std::move(image));
  }
  const FramePictures pictures{images[0].get(), images[1].get(), images[2].get(), images[3].get(),
                               images[4].get(), images[5].get(), images[6].get()};
  CurrentLevel = 0;
  ResetGame();
  auto frame = std::make_unique<TBitmap>(FrameWidth, FrameHeight);
  frame->Canvas()->Brush.Color = clBlack;
  ComposeScene(*frame, pictures);
  return frame;
}

class XScreen {
 public:
  XScreen() : display_(XOpenDisplay(nullptr)) {
    if (display_ == nullptr) {
      std::fprintf(stderr, "startup_probe: cannot open the display\n");
      std::exit(1);
    }
    const int screen = DefaultScreen(display_);
    left_ = DisplayWidth(display_, screen) / 2 - FrameWidth / 2;
    top_ = DisplayHeight(display_, screen) / 2 - FrameHeight / 2;
    if (left_ < 0 || top_ < 0) {
      std::fprintf(stderr, "startup_probe: the screen is smaller than the game area\n");
      std::exit(1);
    }
  }
  ~XScreen() { XCloseDisplay(display_); }

  // True when the compared rows of the game area show `frame`.
  bool Shows(const TBitmap& frame) {
    for (int y : Rows) {
      XImage* row = XGetImage(display_, DefaultRootWindow(display_), left_, top_ + y, FrameWidth, 1,
                              AllPlanes, ZPixmap);
      if (row == nullptr) return false;
      bool same = true;
      for (int x = 0; x < FrameWidth && same; ++x) {
        const TColor seen = XGetPixel(row, x, 0) & 0xFFFFFF;
        same = seen == frame.Pixel(x, y) || seen == Aqua;
      }
      XDestroyImage(row);
      if (!same) return false;
    }
    return true;
  }

 private:
  Display* display_;
  int left_ = 0;
  int top_ = 0;
};

pid_t StartGame(const char* game, const fs::path& folder) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  char* argv[] = {const_cast<char*>(game), nullptr};
  pid_t pid = -1;
  const int failed = posix_spawn(&pid, game, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) {
    std::fprintf(stderr, "startup_probe: cannot start %s\n", game);
    std::exit(1);
  }
  return pid;
}

// Milliseconds from exec to the frame on the screen; negative when it did not come in 10 s.
double TimeToFirstFrame(const char* game, const TBitmap& frame, XScreen& screen) {
  const ScratchFolder folder("pelmar-startup", ScratchFolder::Stay);
  const auto start = Clock::now();
  const pid_t pid = StartGame(game, folder.Path());
  double ms = -1;
  while (Clock::now() - start < std::chrono::seconds(10)) {
    if (screen.Shows(frame)) {
      ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      break;
    }
    // Every look is a request the X server must answer before the game's own: look every 2 ms.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  return ms;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: startup_probe GAME RUNS\n");
    return 2;
  }
  // The game starts in a folder of its own, so its path must not depend on ours.
  const std::string game = fs::absolute(argv[1]).string();
  const int runs = std::max(1, std::atoi(argv[2]));
  const auto frame = ExpectedFrame();
  XScreen screen;
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    // As a player starts the game: not while the X server and the kernel are still taking the
    // last run's window, memory and connection apart.
    if (i > 0) std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const double ms = TimeToFirstFrame(game.c_str(), *frame, screen);
    if (ms < 0) {
      std::fprintf(stderr, "startup_probe: no frame of level 1 within 10 s\n");
      return 1;
    }
    times.push_back(ms);
  }
  std::sort(times.begin(), times.end());
  std::printf(
      "start-up, exec to first frame: median %.1f ms (fastest %.1f, slowest %.1f, %d runs)\n",
      times[times.size() / 2], times.front(), times.back(), runs);
  return 0;
}
