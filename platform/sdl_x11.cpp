// SPDX-License-Identifier: MIT
// Full screen on X11. Asked for once the window is mapped (SDL_SetWindowFullscreen), SDL 2.26
// then waits up to 100 ms for the window manager to move or resize the window; ours already
// covers the screen, so it never moves, and every start-up waited the whole 100 ms before its
// first frame. Given as the initial state of the window before it is mapped, the same request
// costs nothing: the window manager applies it when it maps the window, and without a window
// manager the window covers the screen as it was made. This is the property SDL itself writes
// for a full-screen window that is not mapped yet. Elsewhere (Wayland) SDL does it.
#include "platform/sdl_x11.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xproto.h>
#include <X11/extensions/Xrandr.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>

namespace {

XErrorHandler previousHandler = nullptr;

int IgnoreLateWakeup(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
  return previousHandler != nullptr ? previousHandler(display, error) : 0;
}

void (*saveOnDisplayLoss)() = nullptr;

// Xlib calls this when the connection to the X server breaks, and ends the process with exit
// code 1 if it returns; ending through exit() would also run the handlers that close the dead
// display, which wait for it for ever. So the game saves and ends here, with 0.
int EndOnLostDisplay(Display*) {
  // Another thread met the broken connection too: the first one saves and ends the process.
  static std::atomic<bool> ending{false};
  if (ending.exchange(true))
    for (;;) pause();
  if (saveOnDisplayLoss != nullptr) saveOnDisplayLoss();
  std::fflush(nullptr);
  _exit(0);
}

}  // namespace

void SaveAndEndOnLostDisplay(void (*save)()) {
  saveOnDisplayLoss = save;
  XSetIOErrorHandler(EndOnLostDisplay);
}

void LetLateWakeupsGo() {
  const XErrorHandler before = XSetErrorHandler(IgnoreLateWakeup);
  if (before != IgnoreLateWakeup) previousHandler = before;
}

bool AskFullScreenAtMap(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11)
    return false;
  Display* display = info.info.x11.display;
  Atom fullScreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
  XChangeProperty(display, info.info.x11.window, XInternAtom(display, "_NET_WM_STATE", False),
                  XA_ATOM, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&fullScreen), 1);
  return true;
}

void FollowScreenSize(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
  Display* display = info.info.x11.display;
  const Window root = DefaultRootWindow(display);
  // Added to what SDL itself asks of the root window, which XSelectInput would replace.
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, root, &attributes) == 0) return;
  XSelectInput(display, root, attributes.your_event_mask | StructureNotifyMask);
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

bool RootWindowResized(const SDL_Event& event, int& width, int& height) {
  if (event.type != SDL_SYSWMEVENT || event.syswm.msg->subsystem != SDL_SYSWM_X11) return false;
  const XEvent& x = event.syswm.msg->msg.x11.event;
  if (x.type != ConfigureNotify || x.xconfigure.window != DefaultRootWindow(x.xany.display))
    return false;
  // The root window spans every monitor: a second one plugged in beside the first widens it,
  // while the game's screen, as at start-up, is the primary monitor (or the first lit one).
  // Without a lit monitor (Xvfb after xrandr --fb) the root window is the screen.
  width = x.xconfigure.width;
  height = x.xconfigure.height;
  // Monitors came with RandR 1.5; asked of an older server the request would be an X error.
  int major = 0;
  int minor = 0;
  if (!XRRQueryVersion(x.xany.display, &major, &minor) || major * 100 + minor < 105) return true;
  int count = 0;
  XRRMonitorInfo* monitors = XRRGetMonitors(x.xany.display, x.xconfigure.window, True, &count);
  if (monitors == nullptr) return true;
  const XRRMonitorInfo* chosen = count > 0 ? &monitors[0] : nullptr;
  for (int i = 0; i < count; ++i)
    if (monitors[i].primary) chosen = &monitors[i];
  if (chosen != nullptr) {
    width = chosen->width;
    height = chosen->height;
  }
  XRRFreeMonitors(monitors);
  return true;
}
