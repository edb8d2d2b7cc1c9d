#include "tests/install/installed_tree.h"

#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

extern char** environ;

namespace fs = std::filesystem;

InstalledTree::InstalledTree(const std::string& prefix) {
  std::string pattern = (fs::temp_directory_path() / "pelmar-install-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder");
  stage_ = pattern;
  root_ = stage_ / fs::path(prefix).relative_path();
  const Outcome install = Capture({"cmake", "--install", PELMAR_BUILD_DIR, "--prefix", prefix},
                                  {"DESTDIR=" + stage_.string()});
  if (install.status != 0) throw std::runtime_error("cmake --install failed:\n" + install.output);
}

InstalledTree::~InstalledTree() {
  fs::remove_all(stage_);
}

fs::path InstalledTree::operator/(const std::string& relative) const {
  return root_ / relative;
}

Outcome Capture(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                bool quiet_stdout) {
  // The current environment, its entries of the names in `env` replaced.
  std::vector<std::string> strings = env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    const std::string name = entry.substr(0, entry.find('=') + 1);
    bool replaced = false;
    for (const std::string& x : env) replaced |= x.starts_with(name);
    if (!replaced) strings.push_back(entry);
  }
  std::vector<char*> envp;
  for (std::string& s : strings) envp.push_back(s.data());
  envp.push_back(nullptr);
  std::vector<std::string> args = argv;
  std::vector<char*> argp;
  for (std::string& s : args) argp.push_back(s.data());
  argp.push_back(nullptr);

  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("no pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (quiet_stdout)
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  else
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
  pid_t pid = -1;
  const int spawned = posix_spawnp(&pid, argp[0], &actions, nullptr, argp.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  Outcome outcome;
  char buffer[4096];
  for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) outcome.output.append(buffer, n);
  close(fds[0]);
  if (spawned != 0) throw std::runtime_error("cannot start " + argv[0]);
  int status = 0;
  if (waitpid(pid, &status, 0) == pid)
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return outcome;
}
