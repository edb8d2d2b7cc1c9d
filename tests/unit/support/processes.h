// SPDX-License-Identifier: MIT
// Other programs started from a test: in the background or waited for, with entries added to
// or taken out of the test's own environment, their output kept when wanted.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace processes {

// The current environment with `extra` entries added or replacing ones of the same name; an
// entry without '=' removes the variable of that name.
inline std::vector<std::string> Environment(const std::vector<std::string>& extra) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    const std::string name = entry.substr(0, entry.find('='));
    bool replaced = false;
    for (const std::string& x : extra) replaced |= x.substr(0, x.find('=')) == name;
    if (!replaced) env.push_back(entry);
  }
  for (const std::string& x : extra)
    if (x.find('=') != std::string::npos) env.push_back(x);
  return env;
}

inline std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace processes

// Starts a program found on PATH with extra environment entries (see processes::Environment),
// its descriptors set up by `actions` when given; throws when it cannot be started.
inline pid_t SpawnProgram(std::vector<std::string> argv, const std::vector<std::string>& extra,
                          posix_spawn_file_actions_t* actions = nullptr) {
  std::vector<std::string> env = processes::Environment(extra);
  auto args = processes::Pointers(argv);
  auto envp = processes::Pointers(env);
  // The signals that end a program at their defaults, whatever the test was started with (a
  // script's background job ignores SIGINT): the tests send them.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  for (int signal : {SIGHUP, SIGINT, SIGTERM}) sigaddset(&defaults, signal);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  pid_t pid = -1;
  const int failed = posix_spawnp(&pid, args[0], actions, &attributes, args.data(), envp.data());
  posix_spawnattr_destroy(&attributes);
  if (failed != 0) throw std::runtime_error("cannot start " + argv[0]);
  return pid;
}

// Waits for a program started here; its exit status, or 128 + the signal that ended it.
inline int WaitProgram(pid_t pid) {
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Runs a program with arguments and waits; its exit status.
inline int RunProgram(const std::vector<std::string>& argv,
                      const std::vector<std::string>& env = {}) {
  return WaitProgram(SpawnProgram(argv, env));
}

// Starts a program in the background with extra environment entries, its stdout into `out`
// when given, its stderr appended to `err`.
inline pid_t StartProgram(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                          const std::filesystem::path& out = {},
                          const std::filesystem::path& err = "/dev/null") {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!out.empty())
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  const pid_t pid = SpawnProgram(argv, env, &actions);
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

struct Outcome {
  int status = -1;     // the exit status, or 128 + the signal
  std::string output;  // what it wrote on stdout and stderr, in order
};

// Runs a program with extra environment entries and collects what it writes.
// `quiet_stdout` sends its stdout to /dev/null, so that only stderr is collected.
inline Outcome Capture(const std::vector<std::string>& argv,
                       const std::vector<std::string>& env = {}, bool quiet_stdout = false) {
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
  try {
    pid = SpawnProgram(argv, env, &actions);
  } catch (...) {
    posix_spawn_file_actions_destroy(&actions);
    close(fds[0]);
    close(fds[1]);
    throw;
  }
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  Outcome outcome;
  char buffer[4096];
  for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) outcome.output.append(buffer, n);
  close(fds[0]);
  outcome.status = WaitProgram(pid);
  return outcome;
}
