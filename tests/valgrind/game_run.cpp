// SPDX-License-Identifier: MIT
// A short run of the whole program in process, for valgrind's memcheck: the real start-up, the
// event loop with its timers, some 160 frames, keys that walk, push, restart and start
// over with their sounds, and Escape, on SDL's dummy video and sound drivers.
//
// Usage: game_run   (exits with 0 when the run went through all its steps)
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>

#include "app/upelmar.h"
#include "platform/application.h"
#include "tests/unit/support/scratch_folder.h"
#include "tests/unit/support/sdl_keys.h"

namespace fs = std::filesystem;

namespace {

// The keys, one every few frames: mostly arrows, now and then Enter or Delete, Escape last.
// They are pushed from the frame tick itself, counted in frames, not time: under memcheck a
// frame can take longer than the timer's 30 ms, and then the event loop never runs idle.
class Script {
 public:
  // Follows the frame ticks of the window just made.
  explicit Script(TForm1& form) {
    auto tick = form.GameTimer->OnTimer;
    form.GameTimer->OnTimer = [this, tick](TObject* sender) {
      tick(sender);
      if (++frames_ % FramesPerKey == 0) NextKey();
    };
  }
  bool Done() const { return keys_ > KeyCount; }

 private:
  void NextKey() {
    if (keys_ > KeyCount) return;
    if (keys_++ == KeyCount) {
      PushKey(SDLK_ESCAPE);
      return;
    }
    const int roll = static_cast<int>(random_() % 40);
    PushKey(roll == 0 ? SDLK_RETURN : roll == 1 ? SDLK_DELETE : SdlKey(Arrows[roll % 4]));
  }

  static constexpr int KeyCount = 40;
  static constexpr int FramesPerKey = 4;
  std::mt19937 random_{7};
  int frames_ = 0;
  int keys_ = 0;
};

}  // namespace

int main() {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  const ScratchFolder folder("pelmar-memcheck");
  fs::copy(PELMAR_SOUND_DIR, folder / "Muzik");

  // The entry routine's steps, with the script set on the window before the loop runs.
  Application->Initialize();
  Application->Title = "Pelmar v1.0";
  Application->CreateForm(Form1);
  Script script(*Form1);
  Application->Run();
  DestroyApplication();
  if (!script.Done()) {
    std::fprintf(stderr, "game_run: the run ended before its last key\n");
    return 1;
  }
  return 0;
}
