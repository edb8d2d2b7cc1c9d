// SPDX-License-Identifier: MIT
// The Debian package that scripts/package makes, as a packager judges it: lintian has nothing to
// say, the files are where Debian puts them, and the game is built hardened and stripped as
// Debian builds its packages.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/unit/support/processes.h"
#include "tests/unit/support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class Package : public testing::Test {
 protected:
  // One package build for every test of the process; later processes find it up to date.
  static void SetUpTestSuite() {
    built_ = Capture({PELMAR_SOURCE_DIR "/scripts/package", PELMAR_PACKAGE_BUILD_DIR});
    const std::vector<std::string> lines = Lines(built_.output);
    if (built_.status == 0 && !lines.empty()) deb_ = lines.back();
    unpacked_ = std::make_unique<ScratchFolder>("pelmar-package", ScratchFolder::Stay);
    if (!deb_.empty()) unpackedStatus_ = Capture({"dpkg-deb", "-x", deb_, Root().string()}).status;
  }
  static void TearDownTestSuite() { unpacked_.reset(); }

  void SetUp() override {
    ASSERT_EQ(built_.status, 0) << built_.output;
    ASSERT_TRUE(fs::is_regular_file(deb_)) << "scripts/package named no package:\n"
                                           << built_.output;
    ASSERT_EQ(unpackedStatus_, 0);
  }

  static fs::path Root() { return *unpacked_ / "root"; }
  // What a program says on stdout, with stderr left out.
  static Outcome Stdout(const std::vector<std::string>& argv) {
    std::vector<std::string> shell = {"sh", "-c", "\"$@\" 2>/dev/null", "sh"};
    shell.insert(shell.end(), argv.begin(), argv.end());
    return Capture(shell);
  }
  static std::string Field(const std::string& name) {
    return Stdout({"dpkg-deb", "-f", deb_.string(), name}).output;
  }

  static inline Outcome built_;
  static inline fs::path deb_;
  static inline std::unique_ptr<ScratchFolder> unpacked_;
  static inline int unpackedStatus_ = -1;
};

TEST_F(Package, LintianHasNothingToSayEvenPedanticallyOrExperimentally) {
  const Outcome check = Stdout({"lintian", "--pedantic", "--info", "--display-level", ">=pedantic",
                                "--display-experimental", "--show-overrides", deb_.string()});
  EXPECT_EQ(check.status, 0) << check.output;
  // Every finding, overridden ones too, is a line "E: ", "W: ", "I: ", "P: ", "X: " or "O: ".
  EXPECT_FALSE(std::regex_search(check.output, std::regex("(^|\n)[EWIPXO]: "))) << check.output;
}

TEST_F(Package, PutsTheGameWhereDebianPutsGamesAndGzipsWhatDebianGzips) {
  EXPECT_EQ(Field("Section"), "games\n");
  EXPECT_TRUE(fs::is_regular_file(Root() / "usr/games/pelmar"));
  EXPECT_FALSE(fs::exists(Root() / "usr/bin"));
  // The game finds its sounds as ../share/pelmar/Muzik from its own folder.
  for (const char* sound : {"hod.wav", "sunduk.wav", "newur.wav"})
    EXPECT_TRUE(fs::is_regular_file(Root() / "usr/games/../share/pelmar/Muzik" / sound)) << sound;

  // Started from the menu by its full path, which a menu's PATH may lack.
  const std::string entry = Read(Root() / "usr/share/applications/pelmar.desktop");
  EXPECT_NE(entry.find("\nExec=/usr/games/pelmar\n"), std::string::npos) << entry;
  EXPECT_NE(entry.find("\nTryExec=/usr/games/pelmar\n"), std::string::npos) << entry;

  EXPECT_EQ(Read(Root() / "usr/share/doc/pelmar/copyright"),
            Read(PELMAR_SOURCE_DIR "/packaging/copyright"));
  EXPECT_FALSE(fs::exists(Root() / "usr/share/man/man6/pelmar.6"));
  const struct {
    const char* installed;
    const char* source;
  } gzipped[] = {{"usr/share/man/man6/pelmar.6.gz", "desktop/pelmar.6"},
                 {"usr/share/doc/pelmar/changelog.gz", "packaging/changelog"}};
  for (const auto& file : gzipped) {
    SCOPED_TRACE(file.installed);
    const std::string gz = Read(Root() / file.installed);
    ASSERT_GE(gz.size(), 10u);
    EXPECT_EQ(gz.substr(0, 3), "\x1f\x8b\x08") << "gzip, deflated";
    EXPECT_EQ(gz.substr(3, 5), std::string(5, '\0')) << "no name and no time in the header";
    EXPECT_EQ(gz[8], '\2') << "the best compression";
    const Outcome unpacked = Stdout({"gzip", "-dc", (Root() / file.installed).string()});
    EXPECT_EQ(unpacked.status, 0);
    EXPECT_EQ(unpacked.output, Read(fs::path(PELMAR_SOURCE_DIR) / file.source));
  }

  // The changelog's newest entry is the package's version.
  const fs::path changelog = *unpacked_ / "changelog";
  std::ofstream(changelog, std::ios::binary)
      << Stdout({"gzip", "-dc", (Root() / "usr/share/doc/pelmar/changelog.gz").string()}).output;
  EXPECT_EQ(Stdout({"dpkg-parsechangelog", "-l", changelog.string(), "-S", "Version"}).output,
            Field("Version"));
}

TEST_F(Package, GameIsHardenedAndStrippedAsDebianBuildsIt) {
  const std::string game = (Root() / "usr/games/pelmar").string();
  const std::string dynamic = Stdout({"readelf", "--dynamic", "--wide", game}).output;
  EXPECT_TRUE(std::regex_search(dynamic, std::regex("\\(FLAGS\\) +BIND_NOW"))) << dynamic;
  EXPECT_TRUE(std::regex_search(dynamic, std::regex("\\(FLAGS_1\\) +Flags: NOW PIE"))) << dynamic;
  const std::string segments = Stdout({"readelf", "--segments", "--wide", game}).output;
  EXPECT_NE(segments.find("GNU_RELRO"), std::string::npos) << segments;
  const std::string sections = Stdout({"readelf", "--sections", "--wide", game}).output;
  for (const char* gone : {" .comment ", " .symtab ", " .debug_"})
    EXPECT_EQ(sections.find(gone), std::string::npos) << gone << " left in\n" << sections;

  // No control-flow protection: Debian 12's C start files (Scrt1.o, crti.o) carry no IBT or
  // shadow-stack note, so no program linked here can be marked as protected, and this Debian's
  // dpkg-buildflags does not ask for it.
  const Outcome check = Capture({"hardening-check", "--nocfprotection", game});
  EXPECT_EQ(check.status, 0) << check.output;
  for (const char* feature :
       {"Position Independent Executable: yes", "Stack protected: yes",
        "Fortify Source functions: yes", "Read-only relocations: yes", "Immediate binding: yes"})
    EXPECT_NE(check.output.find(feature), std::string::npos) << feature << "\n" << check.output;
}

}  // namespace
