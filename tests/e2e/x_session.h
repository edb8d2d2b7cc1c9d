// SPDX-License-Identifier: MIT
// A real X server (Xvfb) at a chosen screen size, the game binary started in it, and the
// tools a player's hands and eyes stand in for: xdotool for keys, ImageMagick for screenshots.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "tests/unit/support/processes.h"

class XSession {
 public:
  XSession(int width, int height);
  ~XSession();
  XSession(const XSession&) = delete;
  XSession& operator=(const XSession&) = delete;

  const std::string& Display() const { return display_; }
  // Starts a Wayland compositor (weston) whose output is a window covering this X server's
  // screen; from then on the game is started with only the compositor's WAYLAND_DISPLAY, no
  // DISPLAY, while keys and screenshots still go through X.
  // With `scale`, the compositor scales its output by that factor, as a desktop set to 200%.
  void StartWayland(int scale = 1);
  // Starts the game in `folder` with extra environment entries "NAME=value"; an entry "NAME"
  // without a value unsets that variable. With a file for `stderrFile`, the game's stderr goes
  // there. The game is the one built here unless `binary` names another (an installed one).
  // The descriptors `closed` (of 0, 1, 2) are closed, as some launchers start it.
  void StartGame(const std::filesystem::path& folder, const std::vector<std::string>& env = {},
                 const std::filesystem::path& stderrFile = {},
                 const std::string& binary = PELMAR_BINARY, const std::vector<int>& closed = {});
  // The game's process id, for signals.
  pid_t Game() const { return game_; }
  // Waits for the game to end; its exit status, or -1 when it did not end in time (or none was
  // started).
  int WaitForExit(int seconds);
  // False once the game has ended; its exit status is then kept for WaitForExit.
  bool GameRunning();
  // Asks the game to end, as the system does at logout or with kill.
  void TerminateGame();
  void SignalGame(int signal);
  // Ends the X server under the running game with `signal`.
  void StopServer(int signal);
  // Runs openbox on the display until the session ends; false when it did not come up.
  bool StartWindowManager();
  // Sets the screen's size with xrandr (up to the size the session started with) and waits
  // until the server has taken it; false when it did not.
  bool ResizeScreen(int width, int height);
  // Sends key presses by X key name ("Left", "Escape").
  void Keys(const std::vector<std::string>& names);
  // The whole screen as the player sees it.
  std::unique_ptr<TBitmap> Screenshot();

 private:
  bool AwaitShellBackground(int scale);

  pid_t server_ = -1;
  pid_t compositor_ = -1;
  pid_t game_ = -1;
  int exit_ = -1;  // the ended game's exit status
  pid_t windowManager_ = -1;
  std::filesystem::path runtime_;  // the compositor's XDG_RUNTIME_DIR
  int width_;
  int height_;
  std::string display_;
  std::filesystem::path shots_;
};
