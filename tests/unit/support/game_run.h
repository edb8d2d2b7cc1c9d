// Running the whole program in process on SDL's dummy video driver, driven from the event
// loop's idle moments, in a scratch working folder of its own.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/entry.h"
#include "app/upelmar.h"
#include "platform/application.h"

// One step of a scripted run: it acts at the first idle moment at which it is ready.
struct Step {
  const char* What;
  std::function<bool()> Ready;
  std::function<void()> Act;
};

// A key-down as the window system delivers it.
inline void PushKey(SDL_Keycode key, Uint16 mod = KMOD_NONE) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = key;
  e.key.keysym.mod = mod;
  SDL_PushEvent(&e);
}

// A fresh folder made the working directory for the life of the object.
class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& prefix) : home_(std::filesystem::current_path()) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no scratch folder");
    path_ = pattern;
    std::filesystem::current_path(path_);
  }
  ~ScratchFolder() {
    std::filesystem::current_path(home_);
    std::filesystem::remove_all(path_);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path home_;
  std::filesystem::path path_;
};

// Runs the program through the steps, then presses Escape, and ends the run as the process's
// exit would: the window is destroyed, the progress file written, the audio device closed.
// Returns the entry routine's result.
inline int PlaySteps(std::vector<Step> steps, std::chrono::seconds limit) {
  std::size_t next = 0;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  Application->OnIdle = [&] {
    if (std::chrono::steady_clock::now() > deadline) {
      ADD_FAILURE() << "timed out waiting for: " << steps[next].What;
      Application->Terminate();
      return;
    }
    if (next < steps.size() && steps[next].Ready()) steps[next++].Act();
    if (next == steps.size()) {
      PushKey(SDLK_ESCAPE);
      ++next;
    }
  };
  const int result = PelmarMain();
  DestroyApplication();
  Form1 = nullptr;
  EXPECT_GE(next, steps.size()) << "the loop ended early";
  return result;
}
