// SPDX-License-Identifier: MIT
// The game started where it cannot show itself: each line it writes on stderr carries its
// name, nothing a library could have been kept from saying comes first, and it ends with 0.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/unit/support/processes.h"
#include "tests/unit/support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

struct NoDisplay {
  const char* Name;
  std::vector<std::string> Env;  // "NAME=value" set, "NAME" unset
};

void PrintTo(const NoDisplay& environment, std::ostream* out) {
  *out << environment.Name;
}

// The variables that lead SDL to a display, all unset but those a case sets. RUNTIME stands
// for an empty runtime folder of the test's own.
const std::vector<std::string> Unset = {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET",
                                        "XDG_RUNTIME_DIR", "SDL_VIDEODRIVER"};

const NoDisplay Cases[] = {
    {"NothingAtAll", {}},
    // unix: keeps Xlib to its socket, no TCP to localhost.
    {"DisplayNamingNoServer", {"DISPLAY=unix:59999"}},
    {"WaylandDisplayWithoutRuntimeFolder", {"WAYLAND_DISPLAY=wayland-0"}},
    {"RuntimeFolderWithoutCompositor", {"XDG_RUNTIME_DIR=RUNTIME"}},
    {"WaylandDisplayNamingNoCompositor",
     {"WAYLAND_DISPLAY=pelmar-no-compositor", "XDG_RUNTIME_DIR=RUNTIME"}},
    {"BothNamedNeitherThere", {"DISPLAY=unix:59999", "WAYLAND_DISPLAY=wayland-0"}},
};

class WithoutDisplay : public testing::TestWithParam<NoDisplay> {};

TEST_P(WithoutDisplay, EveryLineOnStderrCarriesTheGamesName) {
  ScratchFolder folder("pelmar-no-display", ScratchFolder::Stay);
  fs::create_directories(folder / "play");
  fs::copy(PELMAR_SOUND_DIR, folder / "play" / "Muzik");
  fs::create_directories(folder / "runtime");
  fs::permissions(folder / "runtime", fs::perms::owner_all);
  std::vector<std::string> env = Unset;
  for (std::string entry : GetParam().Env) {
    const auto at = entry.find("RUNTIME");
    if (at != std::string::npos) entry.replace(at, 7, (folder / "runtime").string());
    env.push_back(entry);
  }
  const Outcome run = Capture(
      {"sh", "-c", "cd \"$1\" && exec \"$2\"", "sh", (folder / "play").string(), PELMAR_BINARY},
      env, true);
  EXPECT_EQ(run.status, 0);
  ASSERT_FALSE(run.output.empty()) << "the game says why it ends";
  std::istringstream lines(run.output);
  for (std::string line; std::getline(lines, line);)
    EXPECT_EQ(line.rfind("Pelmar: ", 0), 0) << line;
  EXPECT_EQ(run.output,
            "Pelmar: Cannot open the display: no X11 or Wayland display is reachable\n");
}

INSTANTIATE_TEST_SUITE_P(Environments, WithoutDisplay, testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
