#include "tests/e2e/x_session.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <thread>

#include "platform/picture.h"

extern char** environ;

namespace {

// The current environment with `extra` entries added or replacing ones of the same name.
std::vector<std::string> Environment(const std::vector<std::string>& extra) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    const std::string name = entry.substr(0, entry.find('='));
    bool replaced = false;
    for (const std::string& x : extra) replaced |= x.substr(0, x.find('=')) == name;
    if (!replaced) env.push_back(entry);
  }
  env.insert(env.end(), extra.begin(), extra.end());
  return env;
}

std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

pid_t Spawn(std::vector<std::string> argv, const std::vector<std::string>& extra,
            posix_spawn_file_actions_t* actions = nullptr) {
  std::vector<std::string> env = Environment(extra);
  pid_t pid = -1;
  auto args = Pointers(argv);
  auto envp = Pointers(env);
  if (posix_spawnp(&pid, args[0], actions, nullptr, args.data(), envp.data()) != 0)
    throw std::runtime_error("cannot start " + argv[0]);
  return pid;
}

// Sends a child's output to /dev/null.
posix_spawn_file_actions_t& Quiet() {
  static posix_spawn_file_actions_t actions = [] {
    posix_spawn_file_actions_t a;
    posix_spawn_file_actions_init(&a);
    posix_spawn_file_actions_addopen(&a, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&a, 2, "/dev/null", O_WRONLY, 0);
    return a;
  }();
  return actions;
}

int WaitPid(pid_t pid) {
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Waits until the server answers on `display`; false when it ended (its display was taken).
bool AwaitServer(pid_t server, const std::string& display) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    int status = 0;
    if (waitpid(server, &status, WNOHANG) == server) return false;
    if (WaitPid(Spawn({"xdpyinfo", "-display", display}, {}, &Quiet())) == 0) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  kill(server, SIGKILL);
  WaitPid(server);
  return false;
}

}  // namespace

int RunProgram(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
  return WaitPid(Spawn(argv, env));
}

XSession::XSession(int width, int height) {
  // Tests run side by side, each with a server of its own: try display numbers from one the
  // process id suggests until a server comes up and answers.
  const std::string size = std::to_string(width) + "x" + std::to_string(height) + "x24";
  for (int attempt = 0; attempt < 20 && display_.empty(); ++attempt) {
    const int number = 200 + (getpid() * 7 + attempt) % 700;
    if (std::filesystem::exists("/tmp/.X" + std::to_string(number) + "-lock")) continue;
    const std::string display = ":" + std::to_string(number);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    server_ = Spawn({"Xvfb", display, "-screen", "0", size, "-nolisten", "tcp"}, {}, &actions);
    posix_spawn_file_actions_destroy(&actions);
    if (AwaitServer(server_, display)) display_ = display;
  }
  if (display_.empty()) throw std::runtime_error("no Xvfb server came up");
  shots_ = std::filesystem::temp_directory_path() /
           ("pelmar-shots-" + std::to_string(getpid()) + "-" + display_.substr(1));
  std::filesystem::create_directories(shots_);
}

XSession::~XSession() {
  if (game_ > 0) {
    kill(game_, SIGKILL);
    WaitPid(game_);
  }
  kill(server_, SIGTERM);
  WaitPid(server_);
  std::filesystem::remove_all(shots_);
}

void XSession::StartGame(const std::filesystem::path& folder, const std::vector<std::string>& env) {
  std::vector<std::string> all = {"DISPLAY=" + display_};
  all.insert(all.end(), env.begin(), env.end());
  const auto here = std::filesystem::current_path();
  std::filesystem::current_path(folder);
  game_ = Spawn({PELMAR_BINARY}, all);
  std::filesystem::current_path(here);
}

bool XSession::GameRunning() {
  if (game_ <= 0) return false;
  int status = 0;
  return waitpid(game_, &status, WNOHANG) == 0;
}

void XSession::TerminateGame() {
  if (game_ > 0) kill(game_, SIGTERM);
}

int XSession::WaitForExit(int seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < deadline) {
    int status = 0;
    const pid_t done = waitpid(game_, &status, WNOHANG);
    if (done == game_) {
      game_ = -1;
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return -1;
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
