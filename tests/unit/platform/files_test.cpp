// SPDX-License-Identifier: MIT
// Replacing a file whole: on real files in a folder of their own, and in child processes that
// meet a size limit or are killed at each step of the replacement, told by inotify.
#include "platform/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/unit/support/scratch_folder.h"

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

const std::string Old = "\x03\0\0\0"s;
const std::string New = "\x05\0\0\0"s;

std::string Content(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void Put(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

struct ReplaceCase {
  const char* Name;
  void (*Make)(const fs::path& folder);  // what stands at folder/ur.dat before
  int Error;
  const char* Replaced;  // the file that must hold the new bytes, or nothing when none may
};

void PrintTo(const ReplaceCase& c, std::ostream* out) {
  *out << c.Name;
}

const ReplaceCase ReplaceCases[] = {
    {"NoFileYet", [](const fs::path&) {}, 0, "ur.dat"},
    {"LongerFile", [](const fs::path& f) { Put(f / "ur.dat", Old + "more"); }, 0, "ur.dat"},
    {"LinkIntoAnotherFolder",
     [](const fs::path& f) {
       fs::create_directory(f / "kept");
       Put(f / "kept/level", Old);
       fs::create_symlink("kept/level", f / "ur.dat");
     },
     0, "kept/level"},
    {"LinkToAFileNotThereYet",
     [](const fs::path& f) {
       fs::create_directory(f / "kept");
       fs::create_symlink("kept/level", f / "ur.dat");
     },
     0, "kept/level"},
    {"Fifo", [](const fs::path& f) { ASSERT_EQ(mkfifo((f / "ur.dat").c_str(), 0600), 0); }, EINVAL,
     nullptr},
    {"Folder", [](const fs::path& f) { fs::create_directory(f / "ur.dat"); }, EINVAL, nullptr},
    {"LinkIntoAFolderThatIsNotThere",
     [](const fs::path& f) { fs::create_symlink("gone/level", f / "ur.dat"); }, ENOENT, nullptr},
};

class Replace : public testing::TestWithParam<ReplaceCase> {
 protected:
  ScratchFolder folder_{"pelmar-files", ScratchFolder::Stay};
};

TEST_P(Replace, PutsTheBytesInTheFileOrLeavesAllAsItWas) {
  const ReplaceCase& c = GetParam();
  c.Make(folder_.Path());
  const std::vector<std::string> before = Names(folder_.Path());
  const fs::path path = folder_ / "ur.dat";

  EXPECT_EQ(ReplaceFile(path.c_str(), New.data(), New.size()), c.Error) << std::strerror(c.Error);

  if (c.Replaced != nullptr) {
    EXPECT_EQ(Content(folder_ / c.Replaced), New);
    // The link stays a link; no temporary file is left beside the file.
    EXPECT_EQ(fs::is_symlink(path), std::string(c.Replaced) != "ur.dat");
    EXPECT_FALSE(fs::exists(folder_ / "kept/.level.new"));
    EXPECT_FALSE(fs::exists(folder_ / ".ur.dat.new"));
  } else {
    EXPECT_EQ(Names(folder_.Path()), before);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, Replace, testing::ValuesIn(ReplaceCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(ReplaceFile, NewFileTakesTheUmaskAndAReplacedOneKeepsItsMode) {
  ScratchFolder folder("pelmar-files", ScratchFolder::Stay);
  const mode_t before = umask(027);
  ASSERT_EQ(ReplaceFile((folder / "made").c_str(), New.data(), New.size()), 0);
  Put(folder / "kept", Old);
  fs::permissions(folder / "kept",
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
  ASSERT_EQ(ReplaceFile((folder / "kept").c_str(), New.data(), New.size()), 0);
  umask(before);
  EXPECT_EQ(fs::status(folder / "made").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(fs::status(folder / "kept").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
}

// Runs `body` in a child process; its exit status.
template <class Body>
int InChild(Body body) {
  const pid_t child = fork();
  if (child == 0) _exit(body());
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// A size limit (ulimit -f) makes the write fail; with SIGXFSZ ignored that is an error like
// any other, and the old bytes stay.
TEST(ReplaceFile, SizeLimitFailsTheSaveAndKeepsTheOldBytes) {
  ScratchFolder folder("pelmar-files", ScratchFolder::Stay);
  const fs::path path = folder / "ur.dat";
  Put(path, Old);
  const int error = InChild([&] {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit none{0, 0};
    setrlimit(RLIMIT_FSIZE, &none);
    return ReplaceFile(path.c_str(), New.data(), New.size());
  });
  EXPECT_EQ(error, EFBIG);
  EXPECT_EQ(Content(path), Old);
  EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"ur.dat"});
}

// inotify tells of each step of a replacement as it happens: the new file made, written,
// closed, renamed. A child saves over and over; it is killed at the first event of one kind,
// while the step is being taken, and the file must hold all of one save or of the other.
struct KillCase {
  const char* Name;
  std::uint32_t Event;
};

void PrintTo(const KillCase& c, std::ostream* out) {
  *out << c.Name;
}

class KilledWhileSaving : public testing::TestWithParam<KillCase> {};

TEST_P(KilledWhileSaving, LeavesTheOldBytesOrTheNewOnes) {
  ScratchFolder folder("pelmar-files", ScratchFolder::Stay);
  const fs::path path = folder / "ur.dat";
  constexpr int Kills = 25;
  int sawNew = 0;
  for (int kill = 0; kill < Kills; ++kill) {
    Put(path, Old);
    const int watch = inotify_init1(IN_CLOEXEC);
    ASSERT_GE(inotify_add_watch(watch, folder.Path().c_str(), GetParam().Event), 0);
    const pid_t child = fork();
    if (child == 0) {
      for (;;) ReplaceFile(path.c_str(), New.data(), New.size());
    }
    // A replacement that never takes this step fails here rather than waiting for ever.
    pollfd ready{watch, POLLIN, 0};
    const bool seen = poll(&ready, 1, 10000) == 1;
    ::kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    close(watch);
    ASSERT_TRUE(seen) << "the save never took this step";
    const std::string bytes = Content(path);
    ASSERT_TRUE(bytes == Old || bytes == New)
        << "kill " << kill << " left " << bytes.size() << " bytes";
    sawNew += bytes == New;
  }
  RecordProperty("kills_that_found_the_new_bytes", sawNew);
  // What a killed save left behind goes with the next one.
  ASSERT_EQ(ReplaceFile(path.c_str(), New.data(), New.size()), 0);
  EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"ur.dat"});
}

INSTANTIATE_TEST_SUITE_P(Steps, KilledWhileSaving,
                         testing::Values(KillCase{"Made", IN_CREATE},
                                         KillCase{"Written", IN_MODIFY},
                                         KillCase{"Closed", IN_CLOSE_WRITE},
                                         KillCase{"Renamed", IN_MOVED_TO}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(OpenRegularFile, FifoIsRefusedWithoutWaitingForAWriter) {
  ScratchFolder folder("pelmar-files", ScratchFolder::Stay);
  const fs::path path = folder / "hod.wav";
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  EXPECT_EQ(OpenRegularFile(path.c_str(), O_RDONLY), -1);
  EXPECT_EQ(errno, EINVAL);
  Put(folder / "real.wav", Old);
  const int fd = OpenRegularFile((folder / "real.wav").c_str(), O_RDONLY);
  EXPECT_GE(fd, 0);
  close(fd);
}

}  // namespace
