// SPDX-License-Identifier: MIT
// The copy that plays from a folder, found and asked forward by another process: a child of
// the test holds the folder, as the first copy of the game does, and the test starts again.
#include "platform/running_copy.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

#include "platform/application.h"
#include "platform/game_files.h"
#include "platform/headless.h"
#include "tests/unit/support/scratch_folder.h"

namespace {

// A child process that holds the folder (through `claim`), tells the test so and waits up to
// ten seconds for a request to come forward; it ends with 0 when one came, 1 when none did, 2
// when it could not claim.
class Holder {
 public:
  template <class Claim>
  explicit Holder(Claim claim) {
    int ready[2];
    if (pipe(ready) != 0) throw std::runtime_error("no pipe");
    pid_ = fork();
    if (pid_ == 0) {
      close(ready[0]);
      const char claimed = claim() ? 'y' : 'n';
      if (write(ready[1], &claimed, 1) != 1) _exit(3);
      if (claimed != 'y') _exit(2);
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while (std::chrono::steady_clock::now() < deadline) {
        if (TakeForwardRequest()) _exit(0);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
      _exit(1);
    }
    close(ready[1]);
    char claimed = 'n';
    claimed_ = read(ready[0], &claimed, 1) == 1 && claimed == 'y';
    close(ready[0]);
  }
  ~Holder() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      End();
    }
  }

  bool Claimed() const { return claimed_; }
  // Its exit status, or 128 + the signal that ended it.
  int End() {
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  void Kill() { kill(pid_, SIGKILL); }

 private:
  pid_t pid_ = -1;
  bool claimed_ = false;
};

TEST(RunningCopy, TheHolderOfTheFolderIsAskedForward) {
  ScratchFolder folder("pelmar-running-copy");
  Holder first([&] {
    AwaitForwardRequests(folder.Path());
    return true;
  });
  ASSERT_TRUE(first.Claimed());
  EXPECT_TRUE(AskToComeForward(folder.Path()));
  EXPECT_EQ(first.End(), 0) << "the request reached the first copy";
}

TEST(RunningCopy, NoneIsAskedWhereNoneHolds) {
  ScratchFolder folder("pelmar-running-copy");
  EXPECT_FALSE(AskToComeForward(folder.Path())) << "a folder no copy played from";
  Holder crashed([&] {
    AwaitForwardRequests(folder.Path());
    return true;
  });
  ASSERT_TRUE(crashed.Claimed());
  crashed.Kill();
  EXPECT_EQ(crashed.End(), 128 + SIGKILL);
  EXPECT_FALSE(AskToComeForward(folder.Path())) << "a copy that crashed holds nothing";
}

// The whole claim, as the game makes it at start: the second claim fails and the first copy
// is asked forward; it lets go for a later start when it ends.
TEST(RunningCopy, ASecondClaimOfTheDataFolderAsksTheFirstForward) {
  ScratchFolder folder("pelmar-running-copy");
  Holder first([] { return ClaimDataFolder(); });
  ASSERT_TRUE(first.Claimed());
  testing::internal::CaptureStderr();
  EXPECT_FALSE(ClaimDataFolder());
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(said.rfind("Pelmar: another copy of the game is running", 0), 0) << said;
  EXPECT_EQ(first.End(), 0) << "the first copy was asked forward";
  EXPECT_TRUE(ClaimDataFolder()) << "the first has ended";
}

// The event loop takes a request as it comes and hands it to the window system once.
TEST(RunningCopy, TheEventLoopBringsTheWindowForwardOncePerRequest) {
  ScratchFolder folder("pelmar-running-copy");
  AwaitForwardRequests(folder.Path());
  Application->Initialize();
  const int before = HeadlessBroughtForward();
  Application->HandleMessage();
  EXPECT_EQ(HeadlessBroughtForward(), before) << "no request, nothing brought forward";
  raise(SIGUSR1);
  Application->HandleMessage();
  Application->HandleMessage();
  EXPECT_EQ(HeadlessBroughtForward(), before + 1);
  DestroyApplication();
}

}  // namespace
