// SPDX-License-Identifier: MIT
// The level the player reached survives what a player's machine does to a game: a size limit,
// a launcher gone from the other end of stderr while the display dies, a kill after the level
// changed, a sound server that hangs or comes up late, an installed game without HOME or whose
// package is removed under it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "puzzle/board.h"
#include "tests/e2e/screen_check.h"
#include "tests/e2e/sound_server.h"
#include "tests/unit/puzzle/level_solutions.h"
#include "tests/unit/support/scratch_folder.h"
#include "tests/unit/support/squares.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

using sound_server::Recording;
using sound_server::SoundServer;

std::string Text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::string LevelBytes(std::int32_t level) {
  return std::string(reinterpret_cast<const char*>(&level), 4);
}

// Waits until `done` holds, or 20 s have gone.
template <class Done>
bool Await(Done done) {
  const auto deadline = Clock::now() + 20s;
  while (!done()) {
    if (Clock::now() > deadline) return false;
    std::this_thread::sleep_for(20ms);
  }
  return true;
}

// The game's stderr, the file a test reads it back from.
class GameErrors {
 public:
  explicit GameErrors(const ScratchFolder& folder) : path_(folder / "game.err") {}
  const fs::path& Path() const { return path_; }
  std::string Said() const { return Text(path_); }
  bool AwaitSaid(const std::string& line) const {
    return Await([&] { return Said().find(line) != std::string::npos; });
  }

 private:
  fs::path path_;
};

// Shows `level` on the expected board and waits until the screen shows it too.
::testing::AssertionResult AwaitLevel(XSession& x, std::int32_t level) {
  CurrentLevel = level;
  ResetGame();
  const int mismatches = AwaitFrame(x, 112, 84);
  if (mismatches == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "level " << level + 1 << " not on the screen, " << mismatches << " pixels differ";
}

// Plays a stored solution with real key presses.
void Solve(XSession& x, std::int32_t level) {
  std::vector<std::string> keys;
  for (char move : LevelSolutions[level]) keys.emplace_back(ArrowFor(move)->Name);
  x.Keys(keys);
}

// ---- Ends that used to lose the level ----

struct Road {
  const char* Name;
  std::int32_t StartLevel;
  void (*Start)(XSession& x, const fs::path& folder, const fs::path& errors);
  void (*Play)(XSession& x);
  void (*End)(XSession& x);
  int Exit;  // the game's exit status (128 + a signal)
  std::int32_t SavedLevel;
  const char* Said;  // a line the game says on stderr, or nothing
};

void PrintTo(const Road& r, std::ostream* out) {
  *out << r.Name;
}

void StartPlainly(XSession& x, const fs::path& folder, const fs::path& errors) {
  x.StartGame(folder, {"SDL_AUDIODRIVER=dummy"}, errors);
}

// Starts the game with stderr the write end of a pipe; its read end, returned, stays open.
int StartWithStderrPipe(XSession& x, const fs::path& folder) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("no pipe");
  std::fflush(stderr);
  const int saved = dup(STDERR_FILENO);
  dup2(ends[1], STDERR_FILENO);
  close(ends[1]);
  x.StartGame(folder, {"SDL_AUDIODRIVER=dummy"});
  dup2(saved, STDERR_FILENO);
  close(saved);
  return ends[0];
}

// A file-size limit of nothing (ulimit -f 0) on the game. Its stderr comes through a pipe, as a
// file it could not write either, and lands in `errors` from there.
void StartUnderSizeLimit(XSession& x, const fs::path& folder, const fs::path& errors) {
  rlimit before{};
  getrlimit(RLIMIT_FSIZE, &before);
  const rlimit none{0, before.rlim_max};
  setrlimit(RLIMIT_FSIZE, &none);
  const int said = StartWithStderrPipe(x, folder);
  setrlimit(RLIMIT_FSIZE, &before);
  std::thread([said, errors] {
    std::ofstream out(errors, std::ios::binary);
    char buffer[256];
    for (ssize_t n; (n = read(said, buffer, sizeof buffer)) > 0;) out.write(buffer, n).flush();
    close(said);
  }).detach();
}

// stderr a pipe whose reader has gone, as a launcher that has exited leaves it.
void StartWithStderrUnread(XSession& x, const fs::path& folder, const fs::path&) {
  close(StartWithStderrPipe(x, folder));
}

void Nothing(XSession&) {}
void Delete(XSession& x) {
  x.Keys({"Delete"});
  ASSERT_TRUE(AwaitLevel(x, 0));
}
void SolveLevel3(XSession& x) {
  Solve(x, 2);
  ASSERT_TRUE(AwaitLevel(x, 3));
}

const Road Roads[] = {
    {"SizeLimit", 3, StartUnderSizeLimit, Nothing, [](XSession& x) { x.Keys({"Escape"}); }, 0, 3,
     "File too large"},
    {"StderrUnreadThenXServerKilled", 3, StartWithStderrUnread, Delete,
     [](XSession& x) { x.StopServer(SIGKILL); }, 0, 0, nullptr},
    {"KilledAfterDelete", 3, StartPlainly, Delete, [](XSession& x) { x.SignalGame(SIGKILL); },
     128 + SIGKILL, 0, nullptr},
    {"KilledAfterASolvedLevel", 2, StartPlainly, SolveLevel3,
     [](XSession& x) { x.SignalGame(SIGKILL); }, 128 + SIGKILL, 3, nullptr},
};

class EndOfTheGame : public testing::TestWithParam<Road> {
 protected:
  ScratchFolder folder_{"pelmar-kept", ScratchFolder::Stay};
};

TEST_P(EndOfTheGame, KeepsTheLevelReached) {
  const Road& road = GetParam();
  const fs::path progress = folder_ / "ur.dat";
  std::ofstream(progress, std::ios::binary) << LevelBytes(road.StartLevel);
  GameErrors errors(folder_);
  XSession x(1024, 768);
  road.Start(x, folder_.Path(), errors.Path());
  ASSERT_TRUE(AwaitLevel(x, road.StartLevel));
  road.Play(x);
  road.End(x);
  EXPECT_EQ(x.WaitForExit(10), road.Exit) << errors.Said();
  EXPECT_EQ(Text(progress), LevelBytes(road.SavedLevel));
  if (road.Said != nullptr) {
    const std::string said = errors.Said();
    EXPECT_NE(said.find(road.Said), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  }
}

INSTANTIATE_TEST_SUITE_P(Roads, EndOfTheGame, testing::ValuesIn(Roads),
                         [](const auto& info) { return std::string(info.param.Name); });

// ---- A sound server that hangs, or comes late ----

class WithSoundServer : public testing::Test {
 protected:
  void SetUp() override {
    fs::copy(PELMAR_SOUND_DIR, folder_ / "Muzik");
    std::ofstream(folder_ / "ur.dat", std::ios::binary) << LevelBytes(0);
  }

  void StartGame(XSession& x) {
    std::vector<std::string> env = server_.ClientEnv();
    // No driver named: the game looks for whatever the machine has, as a player's does.
    env.emplace_back("SDL_AUDIODRIVER");
    x.StartGame(folder_.Path(), env, errors_.Path());
  }

  ScratchFolder folder_{"pelmar-kept-sound", ScratchFolder::Stay};
  SoundServer server_{folder_ / "pulse"};
  GameErrors errors_{folder_};
};

struct Freeze {
  const char* Name;
  bool BeforeStart;
};

void PrintTo(const Freeze& f, std::ostream* out) {
  *out << f.Name;
}

class HungSoundServer : public WithSoundServer, public testing::WithParamInterface<Freeze> {};

TEST_P(HungSoundServer, HoldsNeitherTheWindowNorTheEnd) {
  ASSERT_TRUE(server_.Up()) << "pulseaudio did not come up";
  if (GetParam().BeforeStart) server_.Freeze();
  XSession x(1024, 768);
  const auto started = Clock::now();
  StartGame(x);
  ASSERT_TRUE(AwaitLevel(x, 0)) << errors_.Said();
  EXPECT_LE(Clock::now() - started, 2s) << "the window waited for the sound server";
  if (!GetParam().BeforeStart) {
    ASSERT_TRUE(Await([&] { return server_.HasPlayer(); })) << "the game's sound never opened";
    server_.Freeze();
  }
  x.Keys({"Left", "Right", "Left", "Right"});
  const auto escaped = Clock::now();
  x.Keys({"Escape"});
  EXPECT_EQ(x.WaitForExit(10), 0) << errors_.Said();
  EXPECT_LE(Clock::now() - escaped, 2s) << "the end waited for the sound server";
}

INSTANTIATE_TEST_SUITE_P(Freezes, HungSoundServer,
                         testing::Values(Freeze{"BeforeTheGameStarts", true},
                                         Freeze{"WhileItPlays", false}),
                         [](const auto& info) { return std::string(info.param.Name); });

using LateSoundServer = WithSoundServer;

TEST_F(LateSoundServer, IsFoundAndHeard) {
  XSession x(1024, 768);
  StartGame(x);
  ASSERT_TRUE(AwaitLevel(x, 0));
  ASSERT_TRUE(errors_.AwaitSaid("Pelmar: no sound")) << errors_.Said();
  ASSERT_TRUE(server_.Up()) << "pulseaudio did not come up";
  ASSERT_TRUE(errors_.AwaitSaid("Pelmar: sound is back\n")) << errors_.Said();
  Recording recording(server_, folder_ / "played.raw");
  ASSERT_TRUE(recording.AwaitSamples()) << "the sink does not run";
  int steps = 0;
  const bool heard = Await([&] {
    // Back and forth, so the keeper stays near its start.
    x.Keys({steps++ % 2 == 0 ? "Left" : "Right"});
    return recording.Heard();
  });
  EXPECT_TRUE(heard) << errors_.Said();
  x.Keys({"Escape"});
  EXPECT_EQ(x.WaitForExit(10), 0);
  // The looks in between said nothing.
  const std::string said = errors_.Said();
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 2) << said;
}

// ---- The installed game ----

struct Install {
  const char* Name;
  std::vector<std::string> (*Env)(const fs::path& scratch);
  void (*WhilePlaying)(const fs::path& scratch);
  const char* Kept;  // where ur.dat must be, relative to the scratch folder
};

void PrintTo(const Install& i, std::ostream* out) {
  *out << i.Name;
}

// The password database as nss_wrapper gives it: this user with a home folder of the test's.
std::vector<std::string> NoHome(const fs::path& scratch) {
  std::ofstream(scratch / "passwd") << "player:x:" << getuid() << ":" << getgid()
                                    << ":Player:" << (scratch / "home").string() << ":/bin/sh\n";
  std::ofstream(scratch / "group") << "player:x:" << getgid() << ":\n";
  return {"HOME", "XDG_DATA_HOME", "LD_PRELOAD=libnss_wrapper.so",
          "NSS_WRAPPER_PASSWD=" + (scratch / "passwd").string(),
          "NSS_WRAPPER_GROUP=" + (scratch / "group").string()};
}

const Install Installs[] = {
    {"HomeUnset", NoHome, [](const fs::path&) {}, "home/.local/share/pelmar/ur.dat"},
    {"PackageRemovedWhileItRuns",
     [](const fs::path& scratch) {
       return std::vector<std::string>{"HOME=" + (scratch / "home").string(), "XDG_DATA_HOME"};
     },
     [](const fs::path& scratch) { fs::remove_all(scratch / "tree"); },
     "home/.local/share/pelmar/ur.dat"},
};

class InstalledGameWithout : public testing::TestWithParam<Install> {
 protected:
  void SetUp() override {
    ASSERT_EQ(RunProgram({"cmake", "--install", PELMAR_BUILD_DIR, "--prefix", "/opt/pelmar"},
                         {"DESTDIR=" + (scratch_ / "stage").string()}),
              0);
    fs::rename(scratch_ / "stage/opt/pelmar", scratch_ / "tree");
    fs::create_directories(scratch_ / "start");
    fs::create_directories(scratch_ / "home");
  }

  ScratchFolder scratch_{"pelmar-kept-installed", ScratchFolder::Stay};
};

TEST_P(InstalledGameWithout, KeepsTheLevelInTheOneDataFolder) {
  const Install& install = GetParam();
  std::vector<std::string> env = install.Env(scratch_.Path());
  env.emplace_back("SDL_AUDIODRIVER=dummy");
  XSession x(1024, 768);
  x.StartGame(scratch_ / "start", env, scratch_ / "game.err",
              (scratch_ / "tree/bin/pelmar").string());
  ASSERT_TRUE(AwaitLevel(x, 0)) << Text(scratch_ / "game.err");
  install.WhilePlaying(scratch_.Path());
  x.Keys({"Down"});
  x.Keys({"Escape"});
  EXPECT_EQ(x.WaitForExit(10), 0);
  EXPECT_EQ(Text(scratch_ / install.Kept), LevelBytes(0)) << Text(scratch_ / "game.err");
  EXPECT_TRUE(fs::is_empty(scratch_ / "start")) << "the folder it was started in is left alone";
}

INSTANTIATE_TEST_SUITE_P(Installs, InstalledGameWithout, testing::ValuesIn(Installs),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
