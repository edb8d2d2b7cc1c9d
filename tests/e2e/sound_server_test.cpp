// SPDX-License-Identifier: MIT
// The real game binary playing through a sound server that is restarted under it: Debian's
// pulseaudio as an ordinary daemon with a null sink, in a folder of its own, and parec recording
// the sink's monitor. A step is heard, the server stops and starts again, and a step is heard
// again without the game being started anew.
#include "tests/e2e/sound_server.h"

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

using namespace sound_server;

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
