// SPDX-License-Identifier: MIT
// The game's wake-ups a second with a game controller plugged in: the whole program in process
// on the X display named by DISPLAY, SDL's virtual controller attached at its first idle moment
// and left alone. After a second to settle it counts the switches of every thread of the
// process over SECONDS s of idle play, prints them and ends the game.
//
// Usage: controller_probe SECONDS   (in a folder of its own: the game saves its progress there)
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "app/entry.h"
#include "platform/application.h"

namespace {

// Each thread's name and voluntary switches.
std::map<std::string, long> Switches() {
  std::map<std::string, long> threads;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream comm(task.path() / "comm");
    std::string name;
    std::getline(comm, name);
    std::ifstream status(task.path() / "status");
    std::string key;
    long count = 0;
    while (status >> key)
      if (key == "voluntary_ctxt_switches:" && status >> count) break;
    threads[name + "/" + task.path().filename().string()] = count;
  }
  return threads;
}

SDL_Joystick* PlugIn() {
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.name = "Pelmar bench pad";
  const int index = SDL_JoystickAttachVirtualEx(&desc);
  return index >= 0 ? SDL_JoystickOpen(index) : nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
  // As for a game with the keyboard's focus.
  setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
  using Clock = std::chrono::steady_clock;
  SDL_Joystick* pad = nullptr;
  Clock::time_point start;
  std::map<std::string, long> before;
  int phase = 0;
  Application->OnIdle = [&] {
    if (phase == 0) {
      pad = PlugIn();
      if (pad == nullptr) {
        std::fprintf(stderr, "controller_probe: no virtual controller: %s\n", SDL_GetError());
        std::exit(1);
      }
      start = Clock::now();
      phase = 1;
    } else if (phase == 1 && Clock::now() - start >= std::chrono::seconds(1)) {
      before = Switches();
      start = Clock::now();
      phase = 2;
    } else if (phase == 2 && Clock::now() - start >= std::chrono::duration<double>(seconds)) {
      const double span = std::chrono::duration<double>(Clock::now() - start).count();
      const std::map<std::string, long> after = Switches();
      long all = 0;
      for (const auto& [thread, count] : after) all += count - before[thread];
      std::printf("wake-ups a second with a controller plugged in: all threads %.0f; each:",
                  all / span);
      const char* comma = "";
      for (const auto& [thread, count] : after) {
        std::printf("%s %s %.0f", comma, thread.substr(0, thread.find('/')).c_str(),
                    (count - before[thread]) / span);
        comma = ",";
      }
      std::printf("\n");
      SDL_JoystickClose(pad);
      Application->Terminate();
      phase = 3;
    }
  };
  return PelmarMain();
}
