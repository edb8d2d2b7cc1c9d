// SPDX-License-Identifier: MIT
// What the controls need of the window system: one window on the screen, its pixels, its events
// and a clock. A back end supplies it, chosen when the program is linked: the SDL one for the
// game (platform/sdl_*), the headless one, which draws into memory, for tests and tools
// (platform/headless*). Nothing here knows SDL.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/graphics.h"
#include "platform/keys.h"

struct WsEvent {
  // ScreenSize: the screen changed size; ScreenWidth and ScreenHeight give the new one.
  enum Kind { None, KeyDown, Quit, Expose, ScreenSize } Kind = None;
  WORD Key = 0;
};

// MaxRects (graphics.h), under the name the SDL back end's present uses.
constexpr std::size_t MaxPresentRects = MaxRects;

class TWindowSystem {
 public:
  virtual ~TWindowSystem() = default;
  virtual int ScreenWidth() = 0;
  virtual int ScreenHeight() = 0;
  // The one window, hidden, with the built-in icon of that name; without a frame when
  // `borderless`.
  virtual void CreateWindow(const std::string& caption, const char* icon, bool borderless) = 0;
  // Shows the window; maximised, it covers the screen.
  virtual void ShowWindow(bool maximized) = 0;
  // The window's pixels, XRGB8888, client coordinates.
  virtual TPixelView WindowPixels() = 0;
  // Puts what was drawn in `rects` (client coordinates) on the screen, all in one update. Of
  // more than MaxRects it puts up the rectangle that holds them all.
  virtual void Present(std::span<const TRect> rects) = 0;
  // Takes an event the window system already holds, without reading the display or waiting:
  // no system call. False when it holds none.
  virtual bool TakeEvent(WsEvent& event) = 0;
  // Waits up to timeoutMs (negative: for ever) for the next event, reading the display; false
  // when none came. With 0 it takes what the display has sent so far and does not wait.
  virtual bool WaitEvent(std::int64_t timeoutMs, WsEvent& event) = 0;
  virtual std::int64_t NowMs() = 0;
  virtual void ShowMessage(const std::string& title, const std::string& text) = 0;
  // Raises the shown window above the others and gives it the focus, restoring it when
  // minimised: the player started the game again. Where the desktop does not let a program do
  // that (a Wayland compositor without activation), nothing happens.
  virtual void BringForward() = 0;
};

// Runs `save` if the display goes away under the game (its server ended, the player logged
// out), then ends the process with exit code 0, as every other end of the game does. The
// display's connection is dead by then: `save` must not reach for the window system. Supplied
// by the back end with the window system.
void OnDisplayLost(void (*save)());

// Opens the window system of the back end the program is linked with. Throws Exception when
// it cannot (no display).
std::unique_ptr<TWindowSystem> OpenWindowSystem();
