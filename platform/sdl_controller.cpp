// SPDX-License-Identifier: MIT
#include "platform/sdl_controller.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Back must be held this long alone to quit: a press brushed in passing loses nothing.
constexpr std::int64_t BackHeldMs = 1000;
// The left stick counts as pushed past half its way and as let go below a quarter, so that a
// thumb resting near the edge does not flicker between pressed and not.
constexpr int StickPressed = 16384;
constexpr int StickReleased = 8192;
// One game tick.
constexpr std::int64_t ReadEveryMs = 30;

WORD DirectionOf(int button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return VK_LEFT;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return VK_RIGHT;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return VK_UP;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return VK_DOWN;
    default:
      return 0;
  }
}

// The arrow the stick points to, by its larger axis; `current` is the arrow it held so far.
WORD StickDirection(int x, int y, WORD current) {
  const int threshold = current != 0 ? StickReleased : StickPressed;
  if (std::max(std::abs(x), std::abs(y)) < threshold) return 0;
  if (std::abs(x) >= std::abs(y)) return x < 0 ? VK_LEFT : VK_RIGHT;
  return y < 0 ? VK_UP : VK_DOWN;
}

}  // namespace

Controllers::Controllers(std::function<KeyRepeat()> repeat) : repeat_(std::move(repeat)) {
  // Without controllers the game is played from the keyboard as ever.
  SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "0");
  opened_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

Controllers::~Controllers() {
  for (Pad& pad : pads_) SDL_GameControllerClose(pad.Controller);
  if (opened_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

WORD Controllers::Translate(const SDL_Event& event, std::int64_t now) {
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
      Open(event.cdevice.which);
      return 0;
    case SDL_CONTROLLERDEVICEREMOVED:
      Close(event.cdevice.which);
      return 0;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (Pad* pad = Find(event.cbutton.which))
        return Button(*pad, event.cbutton.button, event.type == SDL_CONTROLLERBUTTONDOWN, now);
      return 0;
    case SDL_CONTROLLERAXISMOTION:
      if (event.caxis.axis != SDL_CONTROLLER_AXIS_LEFTX &&
          event.caxis.axis != SDL_CONTROLLER_AXIS_LEFTY)
        return 0;
      if (Pad* pad = Find(event.caxis.which)) return Stick(*pad, now);
      return 0;
    default:
      return 0;
  }
}

std::int64_t Controllers::MsUntilDue(std::int64_t now) const {
  std::int64_t due = EscapeDue();
  if (held_.Key != 0 && (due < 0 || held_.Due < due)) due = held_.Due;
  return due < 0 ? -1 : std::max<std::int64_t>(due - now, 0);
}

WORD Controllers::TakeDue(std::int64_t now) {
  const std::int64_t escape = EscapeDue();
  if (escape >= 0 && escape <= now) {
    for (Pad& pad : pads_)
      if (pad.Back && !pad.Start && pad.BackSince + BackHeldMs <= now) pad.Spent = true;
    return VK_ESCAPE;
  }
  if (held_.Key == 0 || held_.Due > now) return 0;
  // A repeat missed while the game was busy (the level's sound) is not made up.
  held_.Due += held_.Interval;
  if (held_.Due <= now) held_.Due = now + held_.Interval;
  return held_.Key;
}

void Controllers::Read() {
  if (opened_) SDL_GameControllerUpdate();
}

std::int64_t Controllers::MsBetweenReads() const {
  return opened_ ? ReadEveryMs : -1;
}

void Controllers::Open(int deviceIndex) {
  if (Find(SDL_JoystickGetDeviceInstanceID(deviceIndex)) != nullptr) return;
  SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
  if (controller == nullptr) return;
  SDL_Joystick* joystick = SDL_GameControllerGetJoystick(controller);
  pads_.push_back(Pad{controller, SDL_JoystickInstanceID(joystick)});
}

void Controllers::Close(SDL_JoystickID id) {
  Pad* pad = Find(id);
  if (pad == nullptr) return;
  SDL_GameControllerClose(pad->Controller);
  pads_.erase(pads_.begin() + (pad - pads_.data()));
  if (held_.Id == id) held_ = Held{};
}

Controllers::Pad* Controllers::Find(SDL_JoystickID id) {
  for (Pad& pad : pads_)
    if (pad.Id == id) return &pad;
  return nullptr;
}

WORD Controllers::Button(Pad& pad, int button, bool down, std::int64_t now) {
  if (const WORD direction = DirectionOf(button)) {
    if (down) return Press(pad, direction, now);
    Release(pad, direction);
    return 0;
  }
  if (button == SDL_CONTROLLER_BUTTON_A) return down ? VK_RETURN : 0;
  if (button != SDL_CONTROLLER_BUTTON_BACK && button != SDL_CONTROLLER_BUTTON_START) return 0;
  (button == SDL_CONTROLLER_BUTTON_BACK ? pad.Back : pad.Start) = down;
  if (button == SDL_CONTROLLER_BUTTON_BACK && down) pad.BackSince = now;
  if (!pad.Back && !pad.Start) pad.Spent = false;
  // Both at once start over: one button alone never loses the player's level.
  if (down && pad.Back && pad.Start && !pad.Spent) {
    pad.Spent = true;
    return VK_DELETE;
  }
  return 0;
}

WORD Controllers::Stick(Pad& pad, std::int64_t now) {
  const WORD direction = StickDirection(
      SDL_GameControllerGetAxis(pad.Controller, SDL_CONTROLLER_AXIS_LEFTX),
      SDL_GameControllerGetAxis(pad.Controller, SDL_CONTROLLER_AXIS_LEFTY), pad.Stick);
  if (direction == pad.Stick) return 0;
  if (pad.Stick != 0) Release(pad, pad.Stick);
  pad.Stick = direction;
  return direction != 0 ? Press(pad, direction, now) : 0;
}

// Like a key held on the keyboard: the newest press repeats, and letting go of it ends the
// repeat even while an older one is still held.
WORD Controllers::Press(Pad& pad, WORD key, std::int64_t now) {
  const KeyRepeat repeat = repeat_();
  held_ = Held{pad.Id, key, now + repeat.Delay, std::max(repeat.Interval, 1)};
  return key;
}

void Controllers::Release(Pad& pad, WORD key) {
  if (held_.Id == pad.Id && held_.Key == key) held_ = Held{};
}

std::int64_t Controllers::EscapeDue() const {
  std::int64_t due = -1;
  for (const Pad& pad : pads_)
    if (pad.Back && !pad.Start && !pad.Spent && (due < 0 || pad.BackSince + BackHeldMs < due))
      due = pad.BackSince + BackHeldMs;
  return due;
}
