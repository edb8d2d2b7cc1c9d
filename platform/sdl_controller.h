// SPDX-License-Identifier: MIT
// Game controllers, through SDL's GameController API, turned into the key presses the game
// reads: the d-pad and the left stick are the arrow keys, repeating while held as a held key
// does; the south button (A) is Enter; Start and Back together are Delete; Back held for a
// second is Escape. Nothing else. Opened when plugged in and let go when pulled out.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/keys.h"

// The desktop's key repeat: the first repeat `Delay` ms after the press, then one every
// `Interval` ms.
struct KeyRepeat {
  int Delay = 660;
  int Interval = 40;
};

class Controllers {
 public:
  // `repeat` is asked at every new press of a direction, so that a change on the desktop
  // counts from the next one.
  explicit Controllers(std::function<KeyRepeat()> repeat);
  ~Controllers();
  Controllers(const Controllers&) = delete;
  Controllers& operator=(const Controllers&) = delete;

  // The key that a controller event at `now` stands for, 0 for none (or for an event that is
  // not a controller's).
  WORD Translate(const SDL_Event& event, std::int64_t now);
  // Milliseconds from `now` until a held direction repeats or Back has been held long enough;
  // negative when nothing is held.
  std::int64_t MsUntilDue(std::int64_t now) const;
  // The key that falls due by `now`, 0 for none.
  WORD TakeDue(std::int64_t now);

  // Reads the controllers, queueing their events, and looks for one plugged in or pulled out.
  // SDL would otherwise do it every millisecond while one is plugged in, waking the game as
  // often: the event loop calls it at the end of every wait instead.
  void Read();
  // How long a wait may last at most so that a press is seen within a game tick; negative when
  // there are no controllers to read.
  std::int64_t MsBetweenReads() const;

 private:
  struct Pad {
    SDL_GameController* Controller;
    SDL_JoystickID Id;
    int Stick = 0;  // the left stick's direction, a key code or 0
    bool Back = false;
    bool Start = false;
    // Back and Start together made Delete, or Back held made Escape: neither does anything
    // more until both are let go.
    bool Spent = false;
    std::int64_t BackSince = 0;
  };
  struct Held {
    SDL_JoystickID Id = -1;
    WORD Key = 0;
    std::int64_t Due = 0;
    int Interval = 0;
  };

  void Open(int deviceIndex);
  void Close(SDL_JoystickID id);
  Pad* Find(SDL_JoystickID id);
  WORD Button(Pad& pad, int button, bool down, std::int64_t now);
  WORD Stick(Pad& pad, std::int64_t now);
  WORD Press(Pad& pad, WORD key, std::int64_t now);
  void Release(Pad& pad, WORD key);
  std::int64_t EscapeDue() const;

  std::function<KeyRepeat()> repeat_;
  bool opened_ = false;
  std::vector<Pad> pads_;
  Held held_;
};
