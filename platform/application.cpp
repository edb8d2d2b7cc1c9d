// SPDX-License-Identifier: MIT
#include "platform/application.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>

#include "platform/exception.h"
#include "platform/quit_signals.h"
#include "platform/running_copy.h"

TApplication* Application = new TApplication;
TScreen* Screen = new TScreen;

void DestroyApplication() {
  delete Application;
  Application = new TApplication;
}

TApplication::~TApplication() {
  // The forms go first, while the window system they draw on is still open.
  DestroyComponents();
  // Their OnDestroy has run: should the display go away while the window system closes,
  // nothing is left to save.
  mainForm_ = nullptr;
  windowSystem_.reset();
}

namespace {

// The display went away under the game (its server ended, the player logged out). Its
// connection is dead, so nothing may reach for the window system again, not even the exception
// display: it is let go unclosed. The main form's OnDestroy still runs, so the progress is
// kept as at every other end of the game.
void SaveBeforeTheDisplayGoes() {
  Application->AbandonWindowSystem();
  // Saved before anything is said: a write to stderr may fail, or wait on a full pipe.
  if (TForm* form = Application->MainForm()) form->BeforeDestruction();
  std::cerr << "Pelmar: the display went away; the game ends" << std::endl;
  std::cout.flush();
}

}  // namespace

void TApplication::Initialize() {
  static bool atExitRegistered = false;
  if (!atExitRegistered) {
    std::atexit(DestroyApplication);
    atExitRegistered = true;
  }
  CatchQuitSignals();
  OnDisplayLost(SaveBeforeTheDisplayGoes);
  windowSystem_ = OpenWindowSystem();
}

void TApplication::AddForm(TForm* form) {
  if (mainForm_ == nullptr) mainForm_ = form;
  form->DoCreate();
}

void TApplication::RemoveTimer(TTimer* timer) {
  timers_.erase(std::remove(timers_.begin(), timers_.end(), timer), timers_.end());
}

void TApplication::ShowException(const std::exception& e) {
  const std::string message = e.what();
  // Named as every line the game writes there is, whatever the title (none yet when the
  // display cannot be opened): one word to look for in a log.
  std::cerr << "Pelmar: " << message << std::endl;
  if (windowSystem_) windowSystem_->ShowMessage(Title, message);
}

void GuardedCall(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const std::exception& e) {
    Application->ShowException(e);
  } catch (...) {
    Application->ShowException(Exception(""));
  }
}

void TApplication::Run() {
  if (mainForm_ == nullptr) return;
  windowSystem_->ShowWindow(mainForm_->WindowState == wsMaximized);
  mainForm_->SetClientSize(Screen->Width(), Screen->Height());
  mainForm_->Invalidate();
  while (!terminated_) HandleMessage();
}

// One wait a tick: the loop sleeps in the timed wait until the next tick is due or an event
// comes, and reads the display nowhere else while the game is idle. Events go before a repaint
// and a due tick, as input messages go before paint and timer messages.
void TApplication::HandleMessage() {
  // SIGHUP, SIGINT or SIGTERM came: the game ends as on Escape.
  if (TakeQuitSignal() && mainForm_ != nullptr) {
    mainForm_->Close();
    return;
  }
  // A second start of the game asked for the window: it comes forward, and the loop goes on.
  if (TakeForwardRequest()) windowSystem_->BringForward();
  WsEvent event;
  if (windowSystem_->TakeEvent(event)) {
    Handle(event);
    return;
  }
  const bool paint = mainForm_ != nullptr && mainForm_->Invalid();
  TTimer* timer = DueTimer(windowSystem_->NowMs());
  if (paint || timer != nullptr) {
    // Keys pressed while a handler ran (a cue played to its end) go before what is due; a wait
    // that has just run out has read the display already.
    if (!displayRead_ && windowSystem_->WaitEvent(0, event)) {
      Handle(event);
      return;
    }
    displayRead_ = false;
    if (paint) {
      GuardedCall([this] { mainForm_->Paint(); });
      return;
    }
    timer->Schedule().Delivered(windowSystem_->NowMs());
    if (timer->OnTimer) GuardedCall([timer] { timer->OnTimer(timer); });
    return;
  }
  if (OnIdle) {
    GuardedCall(OnIdle);
    if (terminated_) return;
  }
  if (windowSystem_->WaitEvent(MsUntilNextTick(windowSystem_->NowMs()), event))
    Handle(event);
  else
    displayRead_ = true;
}

void TApplication::Handle(const WsEvent& event) {
  displayRead_ = false;
  Dispatch(event);
}

void TApplication::Dispatch(const WsEvent& event) {
  switch (event.Kind) {
    case WsEvent::KeyDown:
      KeyDown(event.Key);
      break;
    case WsEvent::Quit:
      if (mainForm_ != nullptr) mainForm_->Close();
      break;
    case WsEvent::Expose:
      if (mainForm_ != nullptr) mainForm_->Invalidate();
      break;
    case WsEvent::ScreenSize:
      // A maximised window covers the new screen; the form lays itself out again for it.
      if (mainForm_ == nullptr) break;
      mainForm_->SetClientSize(Screen->Width(), Screen->Height());
      mainForm_->Resize();
      mainForm_->Invalidate();
      break;
    case WsEvent::None:
      break;
  }
}

void TApplication::KeyDown(WORD key) {
  if (mainForm_ == nullptr || !mainForm_->OnKeyDown) return;
  GuardedCall([&] { mainForm_->OnKeyDown(mainForm_, key, TShiftState{}); });
}

// Of the timers that are due, the one that fell due first.
TTimer* TApplication::DueTimer(std::int64_t now) {
  TTimer* due = nullptr;
  for (TTimer* timer : timers_) {
    if (!timer->Enabled() || !timer->Schedule().IsDue(now)) continue;
    if (due == nullptr || timer->Schedule().DueAt() < due->Schedule().DueAt()) due = timer;
  }
  return due;
}

std::int64_t TApplication::MsUntilNextTick(std::int64_t now) {
  std::int64_t wait = -1;
  for (TTimer* timer : timers_) {
    if (!timer->Enabled()) continue;
    const std::int64_t ms = timer->Schedule().MsUntilDue(now);
    if (wait < 0 || ms < wait) wait = ms;
  }
  return wait;
}

int TScreen::Width() const {
  return Application->WindowSystem().ScreenWidth();
}
int TScreen::Height() const {
  return Application->WindowSystem().ScreenHeight();
}
