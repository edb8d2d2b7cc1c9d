// SPDX-License-Identifier: MIT
// The progress file, on real files in a fresh folder of its own for every test.
#include "puzzle/progress.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <sys/fsuid.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "tests/unit/puzzle/puzzle_fixture.h"
#include "tests/unit/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// A valid level other than the first, so a result of 0 is something the read did.
constexpr std::int32_t Before = 4;

void WriteFile(const Bytes& bytes) {
  std::ofstream out(ProgressFile, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

Bytes ReadFile() {
  std::ifstream in(ProgressFile, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Root may write any file whatever its mode. Taking the file system identity of an ordinary user
// for a while brings the permission checks back, so a read-only file really cannot be opened
// for writing, even in a test run as root.
class AsOrdinaryUser {
 public:
  AsOrdinaryUser() : previous_(setfsuid(Nobody)) {}
  ~AsOrdinaryUser() { setfsuid(previous_); }
  AsOrdinaryUser(const AsOrdinaryUser&) = delete;
  AsOrdinaryUser& operator=(const AsOrdinaryUser&) = delete;

 private:
  static constexpr uid_t Nobody = 65534;
  int previous_;
};

class ProgressFileTest : public PuzzleTest {
 protected:
  void SetUp() override {
    PuzzleTest::SetUp();
    // Others may look in, so an ordinary user reaches the file; nobody but its owner may write.
    fs::permissions(folder_.Path(),
                    fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
  }

 private:
  ScratchFolder folder_{"pelmar-progress"};
};

struct ReadCase {
  std::string Name;
  std::optional<Bytes> Content;  // none: there is no file
  std::int32_t Level;
};

void PrintTo(const ReadCase& c, std::ostream* out) {
  *out << c.Name;
}

const ReadCase ReadCases[] = {
    {"NoFile", std::nullopt, 0},
    {"EmptyFile", Bytes{}, 0},
    {"OneByte", Bytes{0x02}, 2},
    {"ThreeBytes", Bytes{0x05, 0x00, 0x00}, 5},
    {"FirstLevel", Bytes{0x00, 0x00, 0x00, 0x00}, 0},
    {"FourthLevel", Bytes{0x03, 0x00, 0x00, 0x00}, 3},
    {"SixthLevel", Bytes{0x05, 0x00, 0x00, 0x00}, 5},
    {"LongerFileCountsItsFirstFourBytes", Bytes{0x01, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00}, 1},
    {"PastTheLastLevel", Bytes{0x06, 0x00, 0x00, 0x00}, 0},
    {"Negative", Bytes{0xFF, 0xFF, 0xFF, 0xFF}, 0},
    {"HighByteSet", Bytes{0x02, 0x00, 0x00, 0x01}, 0},
    {"BigEndianLevel", Bytes{0x00, 0x00, 0x00, 0x03}, 0},
};

class ReadProgressCase : public ProgressFileTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ReadProgressCase, SetsTheLevelFromTheFile) {
  const ReadCase& c = GetParam();
  if (c.Content) WriteFile(*c.Content);
  CurrentLevel = Before;

  ReadProgress();

  EXPECT_EQ(CurrentLevel, c.Level);
  if (c.Content) {
    EXPECT_EQ(ReadFile(), *c.Content) << "reading must leave the file as it was";
  }
}

INSTANTIATE_TEST_SUITE_P(Table, ReadProgressCase, ::testing::ValuesIn(ReadCases),
                         [](const auto& info) { return info.param.Name; });

TEST_F(ProgressFileTest, WrittenFileIsFourLittleEndianBytes) {
  for (std::int32_t level = 0; level < LevelCount; ++level) {
    CurrentLevel = level;
    WriteProgress();
    // Read back before the process ends: the stream must be flushed and closed already.
    EXPECT_EQ(ReadFile(), (Bytes{static_cast<std::uint8_t>(level), 0, 0, 0}));
    CurrentLevel = Before;
    ReadProgress();
    EXPECT_EQ(CurrentLevel, level);
  }
}

TEST_F(ProgressFileTest, WriteReplacesALongerFileByFourBytes) {
  WriteFile({0x02, 0x00, 0x00, 0x00, 0x07, 0x08, 0x09});
  ReadProgress();
  ASSERT_EQ(CurrentLevel, 2);

  CurrentLevel = 3;
  WriteProgress();

  EXPECT_EQ(ReadFile(), (Bytes{0x03, 0x00, 0x00, 0x00}));
}

TEST_F(ProgressFileTest, FolderInPlaceOfTheFileIsPassedOver) {
  fs::create_directory(ProgressFile);
  CurrentLevel = Before;

  ReadProgress();
  EXPECT_EQ(CurrentLevel, 0);

  CurrentLevel = 3;
  WriteProgress();
  EXPECT_TRUE(fs::is_directory(ProgressFile));
  EXPECT_TRUE(fs::is_empty(ProgressFile));
  EXPECT_EQ(CurrentLevel, 3);
}

// A read-only file keeps its level, and the next run resumes from it.
TEST_F(ProgressFileTest, ReadOnlyFileKeepsItsOldLevel) {
  WriteFile({0x03, 0x00, 0x00, 0x00});
  fs::permissions(ProgressFile,
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  CurrentLevel = 5;
  {
    AsOrdinaryUser user;
    ASSERT_EQ(faccessat(AT_FDCWD, ProgressFile, R_OK, AT_EACCESS), 0)
        << "the file must still be readable";
    ASSERT_NE(faccessat(AT_FDCWD, ProgressFile, W_OK, AT_EACCESS), 0)
        << "the test must not be able to write the file";
    WriteProgress();
  }

  EXPECT_EQ(ReadFile(), (Bytes{0x03, 0x00, 0x00, 0x00}));
  ReadProgress();
  EXPECT_EQ(CurrentLevel, 3);
}

TEST_F(ProgressFileTest, UnreadableFileStartsAtTheFirstLevel) {
  WriteFile({0x03, 0x00, 0x00, 0x00});
  fs::permissions(ProgressFile, fs::perms::none);
  CurrentLevel = Before;
  {
    AsOrdinaryUser user;
    ASSERT_NE(faccessat(AT_FDCWD, ProgressFile, R_OK, AT_EACCESS), 0)
        << "the test must not be able to read the file";
    ReadProgress();
  }

  EXPECT_EQ(CurrentLevel, 0);
}

// Both streams are closed right after their one read or write, not left to the process's end.
TEST_F(ProgressFileTest, NoStreamStaysOpen) {
  const auto open_on_progress_file = [] {
    const fs::path file = fs::absolute(ProgressFile);
    int count = 0;
    for (const auto& fd : fs::directory_iterator("/proc/self/fd")) {
      std::error_code ignored;
      if (fs::read_symlink(fd.path(), ignored) == file) ++count;
    }
    return count;
  };
  CurrentLevel = 1;
  WriteProgress();
  EXPECT_EQ(open_on_progress_file(), 0);
  ReadProgress();
  EXPECT_EQ(open_on_progress_file(), 0);
  EXPECT_EQ(CurrentLevel, 1);
}

// What a run printed on stderr while `run` ran.
template <class Run>
std::string StderrOf(Run run) {
  ::testing::internal::CaptureStderr();
  run();
  return ::testing::internal::GetCapturedStderr();
}

// Files that are no regular file in place of the progress file: reading must not wait for a
// writer that never comes, writing must not wait for a reader, and neither may change them.
struct OddFileCase {
  std::string Name;
  void (*Make)();
  bool (*StillThere)();
};

void PrintTo(const OddFileCase& c, std::ostream* out) {
  *out << c.Name;
}

const OddFileCase OddFiles[] = {
    {"FifoWithNobodyAtTheOtherEnd", [] { ASSERT_EQ(mkfifo(ProgressFile, 0600), 0); },
     [] { return fs::is_fifo(ProgressFile); }},
    {"LinkToADevice", [] { fs::create_symlink("/dev/zero", ProgressFile); },
     [] { return fs::is_symlink(ProgressFile) && fs::read_symlink(ProgressFile) == "/dev/zero"; }},
    {"UnixSocket",
     [] {
       const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
       sockaddr_un address{};
       address.sun_family = AF_UNIX;
       std::strcpy(address.sun_path, ProgressFile);
       ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
       close(fd);
     },
     [] { return fs::is_socket(ProgressFile); }},
};

class OddProgressFile : public ProgressFileTest,
                        public ::testing::WithParamInterface<OddFileCase> {};

TEST_P(OddProgressFile, IsPassedOverWithoutWaitingAndLeftAsItWas) {
  GetParam().Make();
  CurrentLevel = Before;

  ReadProgress();
  EXPECT_EQ(CurrentLevel, 0);

  CurrentLevel = 3;
  const std::string said = StderrOf(WriteProgress);
  EXPECT_TRUE(GetParam().StillThere());
  EXPECT_THAT(said, ::testing::HasSubstr("ur.dat"));
  EXPECT_THAT(said, ::testing::HasSubstr("not a regular file"));
}

INSTANTIATE_TEST_SUITE_P(Table, OddProgressFile, ::testing::ValuesIn(OddFiles),
                         [](const auto& info) { return info.param.Name; });

// With a reader at the other end a FIFO could be written; it still holds no progress.
TEST_F(ProgressFileTest, FifoWithAReaderGetsNothing) {
  ASSERT_EQ(mkfifo(ProgressFile, 0600), 0);
  const int reader = open(ProgressFile, O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  CurrentLevel = 3;
  StderrOf(WriteProgress);
  char byte = 0;
  EXPECT_EQ(read(reader, &byte, 1), 0) << "nothing may have been written into the FIFO";
  close(reader);
}

TEST_F(ProgressFileTest, LinkToARegularFileIsFollowed) {
  std::ofstream("level.bin", std::ios::binary).write("\x02\0\0\0", 4);
  fs::create_symlink("level.bin", ProgressFile);

  ReadProgress();
  EXPECT_EQ(CurrentLevel, 2);

  CurrentLevel = 4;
  WriteProgress();
  EXPECT_TRUE(fs::is_symlink(ProgressFile));
  EXPECT_EQ(ReadFile(), (Bytes{0x04, 0x00, 0x00, 0x00}));
}

TEST_F(ProgressFileTest, ProgressThatCannotBeSavedIsNotLostInSilence) {
  WriteFile({0x03, 0x00, 0x00, 0x00});
  fs::permissions(ProgressFile, fs::perms::owner_read);
  CurrentLevel = 5;
  std::string said;
  {
    AsOrdinaryUser user;
    said = StderrOf(WriteProgress);
  }
  EXPECT_THAT(said, ::testing::HasSubstr((fs::current_path() / ProgressFile).string()));
  EXPECT_THAT(said, ::testing::HasSubstr("Permission denied"));
}

TEST_F(ProgressFileTest, SavingSaysNothingWhenAllIsWell) {
  CurrentLevel = 2;
  EXPECT_EQ(StderrOf(WriteProgress), "");
}

}  // namespace
