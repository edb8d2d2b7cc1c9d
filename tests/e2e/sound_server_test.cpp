// SPDX-License-Identifier: MIT
// The real game binary playing through a sound server that is restarted under it: Debian's
// pulseaudio as an ordinary daemon with a null sink, in a folder of its own, and parec recording
// the sink's monitor. A step is heard, the server stops and starts again, and a step is heard
// again without the game being started anew.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/screen_check.h"
#include "tests/e2e/x_session.h"
#include "tests/unit/support/scratch_folder.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

void Stop(pid_t& pid) {
  if (pid <= 0) return;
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

class SoundServerRestart : public testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(Game());
    fs::copy(PELMAR_SOUND_DIR, Game() / "Muzik");
    std::ofstream(Game() / "ur.dat", std::ios::binary).write("\0\0\0\0", 4);  // level 1
  }

  fs::path Game() const { return dir_ / "game"; }
  fs::path GameErrors() const { return dir_ / "game.err"; }
  std::string Said() const {
    std::ifstream in(GameErrors());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  // Starts the game with its stderr in GameErrors().
  void StartGame(XSession& x, const SoundServer& server) {
    std::vector<std::string> env = server.ClientEnv();
    env.emplace_back("SDL_AUDIODRIVER=pulseaudio");
    x.StartGame(Game(), env, GameErrors());
  }

  // Waits until the game has said `line` on stderr; false at the deadline or once it has ended.
  bool AwaitSaid(XSession& x, const std::string& line) const {
    const auto deadline = Clock::now() + 20s;
    while (Clock::now() < deadline && x.GameRunning()) {
      if (Said().find(line) != std::string::npos) return true;
      std::this_thread::sleep_for(50ms);
    }
    return Said().find(line) != std::string::npos;
  }

  // Presses arrows, back and forth so the keeper stays near its start, until the recording
  // hears something; how long after `since` the first key heard was sent, or nothing.
  static std::optional<Clock::duration> StepUntilHeard(XSession& x, const Recording& recording,
                                                       Clock::time_point since) {
    const auto deadline = Clock::now() + 20s;
    for (int i = 0; Clock::now() < deadline && x.GameRunning(); ++i) {
      const auto sent = Clock::now();
      x.Keys({i % 2 == 0 ? "Left" : "Right"});
      // A step lasts longer than this; a key heard late is put down to a later key, which
      // only makes the time found longer.
      for (int look = 0; look < 5; ++look) {
        std::this_thread::sleep_for(50ms);
        if (recording.Heard()) return sent - since;
      }
    }
    return std::nullopt;
  }

  ScratchFolder dir_{"pelmar-e2e-pulse", ScratchFolder::Stay};
};

TEST_F(SoundServerRestart, StepsAreHeardAgainSoonAfterTheServerComesBack) {
  SoundServer server(dir_ / "pulse");
  ASSERT_TRUE(server.Up()) << "pulseaudio did not come up";
  XSession x(1024, 768);
  StartGame(x, server);
  ASSERT_TRUE(AwaitBricks(x)) << "the game's window did not come up\n" << Said();
  {
    Recording before(server, dir_ / "before.raw");
    ASSERT_TRUE(before.AwaitSamples()) << "the sink does not run";
    EXPECT_TRUE(StepUntilHeard(x, before, Clock::now())) << "no step heard\n" << Said();
  }

  server.Down();
  // Keys while there is no server: the game takes them and goes on.
  x.Keys({"Left", "Right", "Left", "Right"});
  EXPECT_TRUE(AwaitSaid(x, "Pelmar: sound lost: ")) << Said();
  ASSERT_TRUE(x.GameRunning());

  ASSERT_TRUE(server.Up()) << "pulseaudio did not come up again";
  const auto answering = Clock::now();
  Recording after(server, dir_ / "after.raw");
  ASSERT_TRUE(after.AwaitSamples()) << "the sink does not run again";
  const auto back = Clock::now();
  const auto heard = StepUntilHeard(x, after, back);
  ASSERT_TRUE(heard) << "no step heard after the server came back\n" << Said();
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(*heard).count();
  RecordProperty("heard_again_after_ms", std::to_string(ms));
  RecordProperty(
      "sink_ran_after_answering_ms",
      std::to_string(
          std::chrono::duration_cast<std::chrono::milliseconds>(back - answering).count()));
  EXPECT_LE(*heard, 3s) << "the first step heard was sent " << ms
                        << " ms after the server ran again";
  ASSERT_TRUE(x.GameRunning());

  x.Keys({"Escape"});
  EXPECT_EQ(x.WaitForExit(10), 0);
  const std::string said = Said();
  const auto lost = said.find("Pelmar: sound lost: ");
  ASSERT_NE(lost, std::string::npos) << said;
  EXPECT_NE(said.find("Pelmar: sound is back\n", lost), std::string::npos) << said;
  EXPECT_EQ(said.find("Pelmar: sound lost: ", lost + 1), std::string::npos)
      << "lost more than once\n"
      << said;
}

}  // namespace
