// SPDX-License-Identifier: MIT
// A sound server of the test's own for the real game binary: Debian's pulseaudio as an
// ordinary daemon with a null sink, in a folder of its own, and parec recording the sink's
// monitor.
#pragma once

#include <signal.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "tests/e2e/x_session.h"

namespace sound_server {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Ends a program of the test's, frozen or not.
inline void Stop(pid_t& pid) {
  if (pid <= 0) return;
  kill(pid, SIGCONT);
  kill(pid, SIGTERM);
  WaitProgram(pid);
  pid = -1;
}

// A pulseaudio daemon of the test's own: its socket, cookie and state in `dir`, one null sink,
// and no client that finds it by accident (nor one of ours that finds the desktop's).
class SoundServer {
 public:
  explicit SoundServer(const fs::path& dir) : dir_(dir) {
    fs::create_directories(dir_ / "home");
    fs::create_directories(dir_ / "runtime");
    // A client that loses the server must not start one of its own in its place.
    std::ofstream(dir_ / "client.conf") << "autospawn = no\n";
  }
  ~SoundServer() { Stop(server_); }

  // What a client needs in its environment to reach this server and only this one.
  std::vector<std::string> ClientEnv() const {
    return {"PULSE_SERVER=unix:" + Socket().string(),
            "PULSE_CLIENTCONFIG=" + (dir_ / "client.conf").string(),
            "XDG_RUNTIME_DIR=" + (dir_ / "runtime").string(), "HOME=" + (dir_ / "home").string()};
  }
  static const char* Monitor() { return "pelmar_test.monitor"; }

  // Starts the daemon; true once it answers.
  bool Up() {
    server_ = StartProgram(
        {"pulseaudio", "-n", "--daemonize=no", "--system=no", "--exit-idle-time=-1",
         "--use-pid-file=no", "--disallow-module-loading",
         "--load=module-native-protocol-unix auth-anonymous=1 socket=" + Socket().string(),
         "--load=module-null-sink sink_name=pelmar_test"},
        ClientEnv());
    const auto deadline = Clock::now() + 20s;
    while (Clock::now() < deadline) {
      if (WaitProgram(StartProgram({"pactl", "info"}, ClientEnv(), "/dev/null")) == 0) return true;
      std::this_thread::sleep_for(50ms);
    }
    return false;
  }
  void Down() { Stop(server_); }
  // Stops the daemon where it stands (SIGSTOP), as a suspended or hung one is: it answers
  // nothing from then on, until Down.
  void Freeze() { kill(server_, SIGSTOP); }
  // A client plays a stream on the server (the game's device is open).
  bool HasPlayer() const {
    const fs::path out = dir_ / "inputs";
    if (WaitProgram(StartProgram({"pactl", "list", "short", "sink-inputs"}, ClientEnv(), out)) != 0)
      return false;
    std::error_code ignored;
    return fs::file_size(out, ignored) > 0;
  }

 private:
  fs::path Socket() const { return dir_ / "native"; }

  fs::path dir_;
  pid_t server_ = -1;
};

// parec on the null sink's monitor, its raw samples in a file.
class Recording {
 public:
  Recording(const SoundServer& server, fs::path file) : file_(std::move(file)) {
    pid_ = StartProgram({"parec", "-d", SoundServer::Monitor(), "--raw", "--format=s16le",
                         "--rate=44100", "--channels=1", "--latency-msec=20"},
                        server.ClientEnv(), file_);
  }
  ~Recording() { Stop(pid_); }

  // Samples are coming in. A null sink just started takes a while (up to its longest latency,
  // two seconds) before it runs its first cycle and hands anything to any stream.
  bool AwaitSamples() const {
    const auto deadline = Clock::now() + 20s;
    std::error_code ignored;
    while (Clock::now() < deadline) {
      if (fs::file_size(file_, ignored) > 0) return true;
      std::this_thread::sleep_for(20ms);
    }
    return false;
  }

  // Something other than silence has been recorded.
  bool Heard() const {
    std::ifstream in(file_, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
      const auto sample = static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[i]) |
                                                    static_cast<std::uint8_t>(bytes[i + 1]) << 8);
      if (std::abs(sample) > 100) return true;
    }
    return false;
  }

 private:
  fs::path file_;
  pid_t pid_ = -1;
};

}  // namespace sound_server
