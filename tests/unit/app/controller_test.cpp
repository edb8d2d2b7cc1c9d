// SPDX-License-Identifier: MIT
// A game controller in the whole program, in process: SDL's virtual controller plugged in and
// pulled out while the game runs, every button and direction against the key it stands for,
// the repeat of a held direction, Start with Back, and Back held.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "app/upelmar.h"
#include "platform/application.h"
#include "tests/unit/support/game_run.h"

namespace {

// The delay and the rate where the desktop's cannot be read, as under SDL's dummy driver.
constexpr std::int64_t RepeatDelay = 660;
constexpr std::int64_t RepeatInterval = 40;
constexpr std::int64_t BackHeld = 1000;
// How late a key may come on a busy machine; it is never early.
constexpr std::int64_t Late = 300;

// A controller as SDL's virtual joystick: every button and axis of the GameController API,
// which SDL maps one to one.
class VirtualPad {
 public:
  VirtualPad() {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
    desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
    desc.name = "Pelmar test pad";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    joystick_ = index >= 0 ? SDL_JoystickOpen(index) : nullptr;
    if (joystick_ == nullptr) ADD_FAILURE() << "no virtual controller: " << SDL_GetError();
  }
  // Pulled out.
  ~VirtualPad() { Unplug(); }
  VirtualPad(const VirtualPad&) = delete;
  VirtualPad& operator=(const VirtualPad&) = delete;

  void Unplug() {
    if (joystick_ == nullptr) return;
    const SDL_JoystickID id = Id();
    SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
      if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
  }

  SDL_JoystickID Id() const { return SDL_JoystickInstanceID(joystick_); }
  // Whether the game has the controller open.
  bool OpenedByTheGame() const { return SDL_GameControllerFromInstanceID(Id()) != nullptr; }

  void Set(SDL_GameControllerButton button, bool down) {
    SDL_JoystickSetVirtualButton(joystick_, button, down ? 1 : 0);
  }
  // Whether SDL has taken the button's state as set, and so queued its event.
  bool Taken(SDL_GameControllerButton button, bool down) const {
    return (SDL_JoystickGetButton(joystick_, button) != 0) == down;
  }
  void Stick(Sint16 x, Sint16 y) {
    SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_LEFTX, x);
    SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_LEFTY, y);
  }
  bool StickTaken(Sint16 x, Sint16 y) const {
    return SDL_JoystickGetAxis(joystick_, SDL_CONTROLLER_AXIS_LEFTX) == x &&
           SDL_JoystickGetAxis(joystick_, SDL_CONTROLLER_AXIS_LEFTY) == y;
  }

 private:
  SDL_Joystick* joystick_ = nullptr;
};

struct Pressed {
  WORD Key;
  std::int64_t At;
};

std::int64_t Now() {
  return Application->WindowSystem().NowMs();
}

class Controller : public testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // SDL passes over a controller while none of the program's windows has the keyboard's
    // focus, and the dummy driver never gives it.
    setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
  }
  void TearDown() override { unsetenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS"); }

  // The keys reach the record instead of the game, but for the keyboard's Escape at the end.
  Step Recording() {
    return {"the first frame", [] { return Form1->GameTimer->Enabled(); },
            [this] {
              Form1->OnKeyDown = [this](TObject* sender, WORD& key, TShiftState shift) {
                if (passOn_) return Form1->FormKeyDown(sender, key, shift);
                keys_.push_back(Pressed{key, Now()});
              };
            }};
  }
  // The controller pulled out while SDL is still there, and the keyboard's Escape to end.
  Step Finish(std::unique_ptr<VirtualPad>& pad) {
    return {"nothing more", [] { return true; },
            [this, &pad] {
              pad.reset();
              passOn_ = true;
            }};
  }
  // The keys recorded since `from`.
  std::vector<WORD> KeysSince(std::size_t from) const {
    std::vector<WORD> since;
    for (std::size_t i = from; i < keys_.size(); ++i) since.push_back(keys_[i].Key);
    return since;
  }
  std::size_t Count(WORD key) const {
    return std::count_if(keys_.begin(), keys_.end(),
                         [&](const Pressed& p) { return p.Key == key; });
  }

  ScratchFolder folder_{"pelmar-controller"};
  std::vector<Pressed> keys_;
  bool passOn_ = false;
};

// Pressed and let go: `press` sets it, the key comes, `release` lets go and SDL takes it.
struct Press {
  const char* What;
  std::function<void(VirtualPad&)> Down;
  std::function<bool(const VirtualPad&)> DownTaken;
  std::function<void(VirtualPad&)> Up;
  std::function<bool(const VirtualPad&)> UpTaken;
  WORD Key;  // 0: none
};

Press Button(const char* what, SDL_GameControllerButton b, WORD key) {
  return {what,
          [b](VirtualPad& p) { p.Set(b, true); },
          [b](const VirtualPad& p) { return p.Taken(b, true); },
          [b](VirtualPad& p) { p.Set(b, false); },
          [b](const VirtualPad& p) { return p.Taken(b, false); },
          key};
}

Press Stick(const char* what, Sint16 x, Sint16 y, WORD key) {
  return {what,
          [x, y](VirtualPad& p) { p.Stick(x, y); },
          [x, y](const VirtualPad& p) { return p.StickTaken(x, y); },
          [](VirtualPad& p) { p.Stick(0, 0); },
          [](const VirtualPad& p) { return p.StickTaken(0, 0); },
          key};
}

TEST_F(Controller, EveryButtonAndDirectionAsItsKeyAndNothingElse) {
  const std::vector<Press> presses = {
      Button("d-pad left", SDL_CONTROLLER_BUTTON_DPAD_LEFT, VK_LEFT),
      Button("d-pad right", SDL_CONTROLLER_BUTTON_DPAD_RIGHT, VK_RIGHT),
      Button("d-pad up", SDL_CONTROLLER_BUTTON_DPAD_UP, VK_UP),
      Button("d-pad down", SDL_CONTROLLER_BUTTON_DPAD_DOWN, VK_DOWN),
      Stick("stick left", -30000, 2000, VK_LEFT),
      Stick("stick right", 30000, -9000, VK_RIGHT),
      Stick("stick up", 5000, -32768, VK_UP),
      Stick("stick down", -12000, 32767, VK_DOWN),
      Stick("stick barely pushed", 12000, -12000, 0),
      Button("A", SDL_CONTROLLER_BUTTON_A, VK_RETURN),
      Button("B", SDL_CONTROLLER_BUTTON_B, 0),
      Button("X", SDL_CONTROLLER_BUTTON_X, 0),
      Button("Y", SDL_CONTROLLER_BUTTON_Y, 0),
      Button("Start alone", SDL_CONTROLLER_BUTTON_START, 0),
      Button("Back let go at once", SDL_CONTROLLER_BUTTON_BACK, 0),
      Button("guide", SDL_CONTROLLER_BUTTON_GUIDE, 0),
      Button("left shoulder", SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 0),
      Button("right shoulder", SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 0),
      Button("left stick pressed", SDL_CONTROLLER_BUTTON_LEFTSTICK, 0),
      Button("right stick pressed", SDL_CONTROLLER_BUTTON_RIGHTSTICK, 0),
  };
  std::unique_ptr<VirtualPad> pad;
  std::vector<Step> steps = {
      Recording(),
      {"plugged in", [] { return true; }, [&] { pad = std::make_unique<VirtualPad>(); }},
      {"opened by the game", [&] { return pad->OpenedByTheGame(); }, [] {}},
  };
  std::size_t before = 0;
  for (const Press& p : presses) {
    steps.push_back({p.What, [] { return true; },
                     [&, p] {
                       before = keys_.size();
                       p.Down(*pad);
                     }});
    // A press that stands for no key is known to be passed over once SDL has taken it and
    // the loop has been round once more.
    steps.push_back({p.What,
                     [&, p] { return p.Key != 0 ? keys_.size() > before : p.DownTaken(*pad); },
                     [&, p] { p.Up(*pad); }});
    steps.push_back({p.What, [&, p] { return p.UpTaken(*pad); }, [] {}});
    steps.push_back({p.What, [] { return true; },
                     [&, p] {
                       const std::vector<WORD> expected =
                           p.Key != 0 ? std::vector<WORD>{p.Key} : std::vector<WORD>{};
                       EXPECT_EQ(KeysSince(before), expected) << p.What;
                     }});
  }
  steps.push_back(Finish(pad));
  EXPECT_EQ(PlaySteps(steps, std::chrono::seconds(30)), 0);
}

// A held direction repeats as a held key: the first repeat after the delay, then one each
// interval, never early; it stops when let go.
TEST_F(Controller, AHeldDirectionRepeatsAsAHeldKeyAndStopsWhenLetGo) {
  constexpr std::size_t Repeats = 10;
  std::unique_ptr<VirtualPad> pad;
  std::int64_t pressedAt = 0;
  std::size_t whenLetGo = 0;
  EXPECT_EQ(
      PlaySteps(
          {
              Recording(),
              {"plugged in", [] { return true; }, [&] { pad = std::make_unique<VirtualPad>(); }},
              {"opened by the game", [&] { return pad->OpenedByTheGame(); },
               [&] {
                 pressedAt = Now();
                 pad->Set(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
               }},
              {"the press and its repeats", [&] { return keys_.size() > Repeats; },
               [&] { pad->Set(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false); }},
              {"let go", [&] { return pad->Taken(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false); },
               [&] {
                 whenLetGo = keys_.size();
                 // The stick then, whose repeat comes after the last of the d-pad's.
                 pad->Stick(0, 30000);
               }},
              {"the stick's first repeat", [&] { return Count(VK_DOWN) >= 2; },
               [&] {
                 for (std::size_t i = 0; i < whenLetGo; ++i) EXPECT_EQ(keys_[i].Key, VK_RIGHT) << i;
                 EXPECT_EQ(Count(VK_RIGHT), whenLetGo) << "no repeat after the d-pad was let go";
                 ASSERT_GT(whenLetGo, Repeats);
                 const std::int64_t first = keys_[0].At;
                 EXPECT_LE(first - pressedAt, Late);
                 for (std::size_t i = 1; i <= Repeats; ++i) {
                   const std::int64_t due = first + RepeatDelay + (i - 1) * RepeatInterval;
                   EXPECT_GE(keys_[i].At, due - 1) << "repeat " << i;
                   EXPECT_LE(keys_[i].At, due + Late) << "repeat " << i;
                 }
                 pad->Stick(0, 0);
               }},
              Finish(pad),
          },
          std::chrono::seconds(30)),
      0);
}

// Start and Back together start over; one button alone never loses the level. Back held alone
// for a second quits.
TEST_F(Controller, StartWithBackIsDeleteAndBackHeldIsEscape) {
  std::unique_ptr<VirtualPad> pad;
  std::int64_t backAt = 0;
  std::size_t ups = 0;
  EXPECT_EQ(
      PlaySteps(
          {
              Recording(),
              {"plugged in", [] { return true; }, [&] { pad = std::make_unique<VirtualPad>(); }},
              {"opened by the game", [&] { return pad->OpenedByTheGame(); },
               [&] { pad->Set(SDL_CONTROLLER_BUTTON_BACK, true); }},
              {"Back down", [&] { return pad->Taken(SDL_CONTROLLER_BUTTON_BACK, true); },
               [&] { pad->Set(SDL_CONTROLLER_BUTTON_START, true); }},
              {"Back, then Start", [&] { return !keys_.empty(); },
               [&] {
                 EXPECT_EQ(KeysSince(0), std::vector<WORD>{VK_DELETE});
                 // Start let go, Back held on: spent with the Delete, it does not quit.
                 pad->Set(SDL_CONTROLLER_BUTTON_START, false);
                 pad->Set(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
               }},
              // The d-pad's repeats measure the time: past Back's second.
              {"Back held on after Delete",
               [&] { return Count(VK_UP) > 1 + (BackHeld + Late) / RepeatInterval; },
               [&] {
                 EXPECT_EQ(Count(VK_ESCAPE), 0u);
                 pad->Set(SDL_CONTROLLER_BUTTON_DPAD_UP, false);
                 pad->Set(SDL_CONTROLLER_BUTTON_BACK, false);
               }},
              {"both let go", [&] { return pad->Taken(SDL_CONTROLLER_BUTTON_BACK, false); },
               [&] { pad->Set(SDL_CONTROLLER_BUTTON_START, true); }},
              {"Start down", [&] { return pad->Taken(SDL_CONTROLLER_BUTTON_START, true); },
               [&] { pad->Set(SDL_CONTROLLER_BUTTON_BACK, true); }},
              {"Start, then Back", [&] { return Count(VK_DELETE) == 2; },
               [&] {
                 pad->Set(SDL_CONTROLLER_BUTTON_BACK, false);
                 pad->Set(SDL_CONTROLLER_BUTTON_START, false);
               }},
              {"both let go again",
               [&] {
                 return pad->Taken(SDL_CONTROLLER_BUTTON_BACK, false) &&
                        pad->Taken(SDL_CONTROLLER_BUTTON_START, false);
               },
               [&] {
                 backAt = Now();
                 pad->Set(SDL_CONTROLLER_BUTTON_BACK, true);
               }},
              {"Back held alone", [&] { return Count(VK_ESCAPE) == 1; },
               [&] {
                 const std::int64_t at = keys_.back().At;
                 EXPECT_GE(at - backAt, BackHeld);
                 EXPECT_LE(at - backAt, BackHeld + Late);
                 ups = Count(VK_UP);
                 pad->Set(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
               }},
              // Held on after its Escape, Back does not quit again.
              {"Back held on after Escape",
               [&] { return Count(VK_UP) > ups + 1 + (BackHeld + Late) / RepeatInterval; },
               [&] {
                 EXPECT_EQ(Count(VK_ESCAPE), 1u);
                 EXPECT_EQ(Count(VK_DELETE), 2u);
                 pad->Set(SDL_CONTROLLER_BUTTON_DPAD_UP, false);
                 pad->Set(SDL_CONTROLLER_BUTTON_BACK, false);
               }},
              Finish(pad),
          },
          std::chrono::seconds(30)),
      0);
}

// Pulled out while a direction is held, the controller is let go and its repeat ends; one
// plugged in afterwards plays as the first did.
TEST_F(Controller, PulledOutWhileHeldAndAnotherPluggedIn) {
  std::unique_ptr<VirtualPad> pad;
  SDL_JoystickID first = -1;
  std::size_t lefts = 0;
  EXPECT_EQ(
      PlaySteps(
          {
              Recording(),
              {"plugged in", [] { return true; }, [&] { pad = std::make_unique<VirtualPad>(); }},
              {"opened by the game", [&] { return pad->OpenedByTheGame(); },
               [&] { pad->Set(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true); }},
              {"repeating", [&] { return Count(VK_LEFT) >= 3; },
               [&] {
                 first = pad->Id();
                 pad->Unplug();
               }},
              {"let go by the game",
               [&] { return SDL_GameControllerFromInstanceID(first) == nullptr; },
               [&] {
                 lefts = Count(VK_LEFT);
                 pad = std::make_unique<VirtualPad>();
               }},
              {"the second opened", [&] { return pad->OpenedByTheGame(); },
               [&] { pad->Set(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true); }},
              // Its repeats measure the time: well past the first one's next repeat.
              {"the second's repeats", [&] { return Count(VK_DOWN) >= 3; },
               [&] {
                 EXPECT_EQ(Count(VK_LEFT), lefts) << "the pulled-out controller's repeat ended";
                 pad->Set(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false);
                 pad->Set(SDL_CONTROLLER_BUTTON_A, true);
               }},
              {"A on the second", [&] { return keys_.back().Key == VK_RETURN; }, [] {}},
              Finish(pad),
          },
          std::chrono::seconds(30)),
      0);
}

}  // namespace
