// SPDX-License-Identifier: MIT
#include <deque>

#include "platform/headless.h"

namespace {

struct Headless {
  int ScreenWidth = 1024;
  int ScreenHeight = 768;
  std::deque<WsEvent> Events;
  TBitmap Window;
  std::vector<std::string> Messages;
  int BroughtForward = 0;
};

Headless& State() {
  static Headless state;
  return state;
}

class HeadlessWindowSystem : public TWindowSystem {
 public:
  ~HeadlessWindowSystem() override { State().Events.clear(); }

  int ScreenWidth() override { return State().ScreenWidth; }
  int ScreenHeight() override { return State().ScreenHeight; }

  void CreateWindow(const std::string&, const char*, bool) override { CoverTheScreen(); }

  void ShowWindow(bool) override { State().Events.push_back(WsEvent{WsEvent::Expose}); }

  TPixelView WindowPixels() override { return State().Window.PixelView(); }

  void Present(std::span<const TRect>) override {}

  // Nothing happens while the program waits but the time passing: an event queued is taken at
  // once, and a wait for one that never comes moves the clock on by the whole wait.
  bool TakeEvent(WsEvent& event) override {
    if (State().Events.empty()) return false;
    event = State().Events.front();
    State().Events.pop_front();
    // The window covers the new screen, as a window manager (or the SDL back end) sees to.
    if (event.Kind == WsEvent::ScreenSize) CoverTheScreen();
    return true;
  }

  bool WaitEvent(std::int64_t timeoutMs, WsEvent& event) override {
    if (TakeEvent(event)) return true;
    if (timeoutMs > 0) now_ += timeoutMs;
    return false;
  }

  std::int64_t NowMs() override { return now_; }

  void ShowMessage(const std::string&, const std::string& text) override {
    State().Messages.push_back(text);
  }

  void BringForward() override { ++State().BroughtForward; }

 private:
  static void CoverTheScreen() {
    State().Window.SetWidth(State().ScreenWidth);
    State().Window.SetHeight(State().ScreenHeight);
  }

  std::int64_t now_ = 0;
};

}  // namespace

void SetHeadlessScreen(int width, int height) {
  State().ScreenWidth = width;
  State().ScreenHeight = height;
}

void PushHeadlessEvent(const WsEvent& event) {
  State().Events.push_back(event);
}

const TBitmap& HeadlessWindow() {
  return State().Window;
}

const std::vector<std::string>& HeadlessMessages() {
  return State().Messages;
}

int HeadlessBroughtForward() {
  return State().BroughtForward;
}

std::unique_ptr<TWindowSystem> OpenWindowSystem() {
  return std::make_unique<HeadlessWindowSystem>();
}

// A window system in memory never goes away.
void OnDisplayLost(void (*)()) {}
