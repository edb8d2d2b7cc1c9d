// SPDX-License-Identifier: MIT
#include "tests/e2e/screen_saver.h"

#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

#include <stdexcept>

// Sets the X server's screen saver timeout over a connection of its own, kept open until
// destruction, and asks over it whether the saver is on.
struct ScreenSaver::Connection {
  Display* X = nullptr;
};

ScreenSaver::ScreenSaver(const std::string& display, int timeoutSeconds)
    : connection_(std::make_unique<Connection>()) {
  connection_->X = XOpenDisplay(display.c_str());
  if (connection_->X == nullptr) throw std::runtime_error("cannot open " + display);
  XSetScreenSaver(connection_->X, timeoutSeconds, 0, DontPreferBlanking, AllowExposures);
  // Xlib only queues the request above; unflushed, it could sit in the client's buffer until On
  // asks for a reply.
  XFlush(connection_->X);
}

ScreenSaver::~ScreenSaver() {
  XCloseDisplay(connection_->X);
}

bool ScreenSaver::On() {
  XScreenSaverInfo* info = XScreenSaverAllocInfo();
  XScreenSaverQueryInfo(connection_->X, DefaultRootWindow(connection_->X), info);
  const bool on = info->state == ScreenSaverOn;
  XFree(info);
  return on;
}
