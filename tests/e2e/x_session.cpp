// SPDX-License-Identifier: MIT
#include "tests/e2e/x_session.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "tools/pictures/picture_files.h"

namespace {

// Reads the display number that Xvfb writes to its -displayfd pipe once it accepts clients;
// empty when it ended or took longer than ten seconds.
std::string AwaitDisplayNumber(int fd) {
  std::string number;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  char c = 0;
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) continue;
    if (read(fd, &c, 1) != 1) break;
    if (c == '\n') return number;
    number += c;
  }
  return "";
}

}  // namespace

XSession::XSession(int width, int height) : width_(width), height_(height) {
  // Xvfb picks a free display number itself and writes it to the pipe when it is ready, so
  // tests side by side and other X servers on the machine never collide.
  const std::string size = std::to_string(width) + "x" + std::to_string(height) + "x24";
  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) != 0) throw std::runtime_error("no pipe for Xvfb");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 3);
  // -noreset: without it the server starts over whenever its last client leaves (an xdotool or
  // import between two steps of a test), dropping what was set on the root window; a test's
  // game should meet one server from its start to its end.
  server_ = SpawnProgram(
      {"Xvfb", "-displayfd", "3", "-screen", "0", size, "-nolisten", "tcp", "-noreset"}, {},
      &actions);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeFds[1]);
  const std::string number = AwaitDisplayNumber(pipeFds[0]);
  close(pipeFds[0]);
  if (number.empty()) {
    kill(server_, SIGKILL);
    WaitProgram(server_);
    throw std::runtime_error("no Xvfb server came up");
  }
  display_ = ":" + number;
  shots_ = std::filesystem::temp_directory_path() /
           ("pelmar-shots-" + std::to_string(getpid()) + "-" + number);
  std::filesystem::create_directories(shots_);
}

XSession::~XSession() {
  for (pid_t client : {game_, windowManager_}) {
    if (client <= 0) continue;
    kill(client, SIGKILL);
    WaitProgram(client);
  }
  if (compositor_ > 0) {
    kill(compositor_, SIGTERM);
    WaitProgram(compositor_);
  }
  if (server_ > 0) {
    kill(server_, SIGTERM);
    WaitProgram(server_);
  }
  std::filesystem::remove_all(shots_);
}

void XSession::StartWayland(int scale) {
  runtime_ = shots_ / "runtime";
  std::filesystem::create_directories(runtime_);
  std::filesystem::permissions(runtime_, std::filesystem::perms::owner_all);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  // The X11 back end: its output is an X window, so screenshots and xdotool's keys work as on
  // X. (The headless back end has no keyboard.) Its size is given in the compositor's own
  // units, the screen's pixels divided by the scale.
  compositor_ = SpawnProgram(
      {"weston", "--backend=x11-backend.so", "--socket=pelmar-wayland",
       "--width=" + std::to_string(width_ / scale), "--height=" + std::to_string(height_ / scale),
       "--idle-time=0", "--scale=" + std::to_string(scale)},
      {"DISPLAY=" + display_, "XDG_RUNTIME_DIR=" + runtime_.string()}, &actions);
  posix_spawn_file_actions_destroy(&actions);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!std::filesystem::exists(runtime_ / "pelmar-wayland")) {
    if (std::chrono::steady_clock::now() > deadline)
      throw std::runtime_error("weston did not start");
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // The desktop shell draws its background and panel next, fading them in; a window shown
  // before that is covered by them.
  if (!AwaitShellBackground(scale)) throw std::runtime_error("weston's shell drew no background");
}

// The shell's background is up when the screen below its panel shows a pattern (the server's
// black and the compositor's first blank frame are each one colour) and two shots in a row
// show it the same, so the fade-in is over.
bool XSession::AwaitShellBackground(int scale) {
  const int Panel = 32 * scale;  // the top strip, with its clock
  const auto below = [&](const TBitmap& shot) {
    std::vector<TColor> pixels;
    for (int y = Panel; y < shot.Height(); y += 7)
      for (int x = 0; x < shot.Width(); x += 7) pixels.push_back(shot.Pixel(x, y));
    return pixels;
  };
  std::vector<TColor> last;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline) {
    const std::vector<TColor> now = below(*Screenshot());
    const bool patterned =
        std::any_of(now.begin(), now.end(), [&](TColor c) { return c != now[0]; });
    if (patterned && now == last) return true;
    last = now;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

void XSession::StartGame(const std::filesystem::path& folder, const std::vector<std::string>& env,
                         const std::filesystem::path& stderrFile, const std::string& binary,
                         const std::vector<int>& closed) {
  std::vector<std::string> all = {"DISPLAY=" + display_};
  if (compositor_ > 0)
    all = {"DISPLAY", "WAYLAND_DISPLAY=pelmar-wayland", "XDG_RUNTIME_DIR=" + runtime_.string()};
  all.insert(all.end(), env.begin(), env.end());
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!stderrFile.empty())
    posix_spawn_file_actions_addopen(&actions, 2, stderrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
  for (int fd : closed) posix_spawn_file_actions_addclose(&actions, fd);
  const auto here = std::filesystem::current_path();
  std::filesystem::current_path(folder);
  exit_ = -1;
  game_ = SpawnProgram({binary}, all, &actions);
  std::filesystem::current_path(here);
  posix_spawn_file_actions_destroy(&actions);
}

void XSession::SignalGame(int signal) {
  if (game_ > 0) kill(game_, signal);
}

void XSession::StopServer(int signal) {
  kill(server_, signal);
  WaitProgram(server_);
  server_ = -1;
}

bool XSession::StartWindowManager() {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  // openbox runs its start-up command once it has taken over the screen. A window mapped
  // before that (openbox names itself on the root window earlier) can be left unmanaged and
  // black, about one start in six here.
  const std::filesystem::path ready = shots_ / "window-manager-ready";
  windowManager_ = SpawnProgram({"openbox", "--startup", "touch " + ready.string()},
                                {"DISPLAY=" + display_}, &actions);
  posix_spawn_file_actions_destroy(&actions);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline) {
    if (std::filesystem::exists(ready)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

bool XSession::ResizeScreen(int width, int height) {
  const std::string size = std::to_string(width) + "x" + std::to_string(height);
  // Xvfb's one output keeps the mode it started with; xrandr then reports an error about it
  // while the screen itself takes the new size. So the size is checked, not the exit status.
  const std::vector<std::string> env = {"DISPLAY=" + display_};
  const std::string check = "xdpyinfo | grep -q 'dimensions: *" + size + " pixels'";
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    RunProgram({"sh", "-c", "xrandr --fb " + size + " >/dev/null 2>&1"}, env);
    if (RunProgram({"sh", "-c", check}, env) == 0) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  return false;
}

// Reaps the game once it has ended, keeping its exit status for WaitForExit.
bool XSession::GameRunning() {
  if (game_ <= 0) return false;
  int status = 0;
  const pid_t done = waitpid(game_, &status, WNOHANG);
  if (done == 0) return true;
  exit_ = done != game_ ? -1 : WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  game_ = -1;
  return false;
}

void XSession::TerminateGame() {
  if (game_ > 0) kill(game_, SIGTERM);
}

int XSession::WaitForExit(int seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (GameRunning()) {
    if (std::chrono::steady_clock::now() > deadline) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return exit_;
}

void XSession::Keys(const std::vector<std::string>& names) {
  std::vector<std::string> argv = {"xdotool", "key", "--delay", "40"};
  argv.insert(argv.end(), names.begin(), names.end());
  if (RunProgram(argv, {"DISPLAY=" + display_}) != 0) throw std::runtime_error("xdotool failed");
}

std::unique_ptr<TBitmap> XSession::Screenshot() {
  const std::string path = (shots_ / "screen.png").string();
  if (RunProgram({"import", "-window", "root", path}, {"DISPLAY=" + display_}) != 0)
    throw std::runtime_error("import failed");
  return LoadPictureFile(path);
}
