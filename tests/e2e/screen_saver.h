// SPDX-License-Identifier: MIT
// The X server's screen saver, watched through its MIT-SCREEN-SAVER extension. Kept apart from
// the tests: X11's headers define macros (None, Bool, Status) that clash with GoogleTest's.
#pragma once

#include <memory>
#include <string>

class ScreenSaver {
 public:
  // Sets the screen saver's timeout on `display` and holds the connection that set it: Xvfb
  // forgets its settings when its last client leaves.
  ScreenSaver(const std::string& display, int timeoutSeconds);
  ~ScreenSaver();
  ScreenSaver(const ScreenSaver&) = delete;
  ScreenSaver& operator=(const ScreenSaver&) = delete;

  bool On();

 private:
  struct Connection;
  std::unique_ptr<Connection> connection_;
};
