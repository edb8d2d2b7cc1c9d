// SPDX-License-Identifier: MIT
// The application object: it opens the window system, makes the forms, runs the event loop and
// shows exceptions. `Application` and `Screen` are the program's two instances.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/window_system.h"

class TApplication : public TComponent {
 public:
  TApplication() : TComponent(nullptr) {}
  ~TApplication() override;

  // Opens the window system. Throws Exception when there is no display.
  void Initialize();
  std::string Title;

  // Makes a form; `reference` points to it before its OnCreate runs. The first form made is
  // the main form.
  template <class Form>
  void CreateForm(Form*& reference) {
    reference = Make<Form>();
    AddForm(reference);
  }
  // Shows the main form and dispatches events until it is closed.
  void Run();
  // Handles what is due: the pending events, a repaint, one timer tick; else waits for one.
  void HandleMessage();
  void Terminate() { terminated_ = true; }
  bool Terminated() const { return terminated_; }
  void ShowException(const std::exception& e);

  TForm* MainForm() const { return mainForm_; }
  TWindowSystem& WindowSystem() const { return *windowSystem_; }
  bool HasWindowSystem() const { return windowSystem_ != nullptr; }
  // Lets the window system go without closing it, for when its connection is dead.
  void AbandonWindowSystem() { static_cast<void>(windowSystem_.release()); }

  // Called each time the event queue has run empty and nothing is due, before the loop waits
  // (as a test drives it).
  std::function<void()> OnIdle;

  void AddTimer(TTimer* timer) { timers_.push_back(timer); }
  void RemoveTimer(TTimer* timer);

 private:
  void AddForm(TForm* form);
  void Handle(const WsEvent& event);
  void Dispatch(const WsEvent& event);
  void KeyDown(WORD key);
  TTimer* DueTimer(std::int64_t now);
  std::int64_t MsUntilNextTick(std::int64_t now);

  std::unique_ptr<TWindowSystem> windowSystem_;
  TForm* mainForm_ = nullptr;
  std::vector<TTimer*> timers_;
  bool terminated_ = false;
  // The last wait ran out with nothing since: the display holds nothing older than it.
  bool displayRead_ = false;
};

class TScreen {
 public:
  int Width() const;
  int Height() const;
};

extern TApplication* Application;
extern TScreen* Screen;

// Runs an event handler; an exception it raises is shown and the program goes on.
void GuardedCall(const std::function<void()>& handler);

// What the end of the process does to the application: the forms are destroyed (their
// OnDestroy runs) and the window system is closed. Registered at exit by Initialize; a test
// calls it to end one run of the program and start the next with a fresh application.
void DestroyApplication();
