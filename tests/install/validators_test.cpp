// SPDX-License-Identifier: MIT
// What the desktop's own tools say about the installed desktop entry, AppStream metadata and
// manual page; each must be silent about them. The files must also agree with each other and
// with the tree: the names they point at are the names installed.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "tests/install/installed_tree.h"

namespace {

std::string Read(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The value of `key` in a desktop entry or the text of the first <tag> in the metadata.
std::string Find(const std::string& text, const std::string& pattern) {
  std::smatch m;
  return std::regex_search(text, m, std::regex(pattern)) ? m[1].str() : "";
}

class Validators : public testing::Test {
 protected:
  InstalledTree tree_;
};

TEST_F(Validators, DesktopEntryIsCleanAndStartsTheInstalledCommandWithItsIcon) {
  const auto entry = tree_ / "share/applications/pelmar.desktop";
  const Outcome check = Capture({"desktop-file-validate", entry.string()});
  EXPECT_EQ(check.status, 0);
  EXPECT_EQ(check.output, "") << "no error, warning or hint";

  const std::string text = Read(entry);
  EXPECT_EQ(Find(text, "\nCategories=(.*)\n"), "Game;LogicGame;");
  const std::string command = Find(text, "\nExec=(.*)\n");
  EXPECT_TRUE(std::filesystem::exists(tree_ / ("bin/" + command))) << "Exec=" << command;
  const std::string icon = Find(text, "\nIcon=(.*)\n");
  EXPECT_TRUE(std::filesystem::exists(tree_ / ("share/icons/hicolor/32x32/apps/" + icon + ".png")))
      << "Icon=" << icon;
}

TEST_F(Validators, AppStreamMetadataIsCleanEvenPedanticallyAndNamesTheInstalledFiles) {
  const auto metainfo = tree_ / "share/metainfo/org.example.pelmar.metainfo.xml";
  const Outcome check =
      Capture({"appstreamcli", "validate", "--no-net", "--pedantic", metainfo.string()});
  EXPECT_EQ(check.status, 0) << check.output;
  // Every issue, down to the pedantic ones, is a line "E: ", "W: ", "I: " or "P: ".
  EXPECT_FALSE(std::regex_search(check.output, std::regex("(^|\n)[EWIP]: "))) << check.output;

  const std::string text = Read(metainfo);
  EXPECT_EQ(Find(text, "<id>(.*)</id>"), "org.example.pelmar") << "the id names the file";
  const std::string launchable = Find(text, "<launchable type=\"desktop-id\">(.*)</launchable>");
  EXPECT_TRUE(std::filesystem::exists(tree_ / ("share/applications/" + launchable))) << launchable;
  EXPECT_EQ(Find(text, "<binary>(.*)</binary>"), "pelmar");
  EXPECT_NE(
      Find(text, "<screenshot type=\"default\">\\s*<caption>.*</caption>\\s*<image>(.*)</image>"),
      "");
  for (const char* key : {"Arrow keys", "Enter", "Delete", "Escape"})
    EXPECT_NE(text.find(std::string("<li>") + key), std::string::npos) << key;
}

TEST_F(Validators, ManualPageRendersWithoutAWarningAndTellsKeysFilesAndEnvironment) {
  const auto page = tree_ / "share/man/man6/pelmar.6";
  // Only stderr is collected: that is where man and groff put their warnings.
  const Outcome warnings = Capture({"man", "--warnings", "-l", page.string()}, {}, true);
  EXPECT_EQ(warnings.status, 0);
  EXPECT_EQ(warnings.output, "");

  const Outcome rendered = Capture({"man", "-l", page.string()}, {"MANWIDTH=200"});
  ASSERT_EQ(rendered.status, 0) << rendered.output;
  for (const char* expected :
       {"KEYS", "FILES", "ENVIRONMENT", "Escape", "Delete", "Enter", "Arrow keys", "ur.dat",
        "../share/pelmar/Muzik", "$XDG_DATA_HOME/pelmar", "~/.local/share/pelmar/ur.dat",
        "XDG_DATA_HOME", "SDL_VIDEODRIVER", "SDL_AUDIODRIVER", "WAYLAND_DISPLAY", "DISPLAY"})
    EXPECT_NE(rendered.output.find(expected), std::string::npos) << expected;
}

}  // namespace
