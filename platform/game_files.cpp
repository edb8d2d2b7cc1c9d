// SPDX-License-Identifier: MIT
#include "platform/game_files.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <system_error>

#include "platform/running_copy.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* SoundFolder = "Muzik";

bool IsFolder(const fs::path& path) {
  std::error_code ignored;
  return fs::is_directory(path, ignored);
}

// <prefix>/share/pelmar of the install tree the executable stands in; empty when it stands in
// none (a build folder, a test).
fs::path InstalledData() {
  std::error_code failed;
  const fs::path exe = fs::read_symlink("/proc/self/exe", failed);
  if (failed) return {};
  const fs::path data = exe.parent_path().parent_path() / "share" / "pelmar";
  return IsFolder(data / SoundFolder) ? data : fs::path{};
}

// Empty while the game plays from the working directory.
fs::path InstalledDataHere() {
  if (IsFolder(SoundFolder)) return {};
  return InstalledData();
}

// HOME, or where a service manager or cron that leaves it out would have it point: the home
// folder the password database gives the user.
fs::path HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && *home != '\0') return home;
  const passwd* user = getpwuid(getuid());
  if (user != nullptr && user->pw_dir != nullptr && *user->pw_dir != '\0') return user->pw_dir;
  return {};
}

fs::path UserDataHome() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg != nullptr && fs::path(xdg).is_absolute()) return xdg;
  const fs::path home = HomeFolder();
  if (!home.empty()) return home / ".local" / "share";
  std::error_code ignored;
  std::cerr << "Pelmar: no home folder is known (HOME is not set and the user has none in the "
               "password database); the level is kept in "
            << fs::current_path(ignored).string() << "\n";
  return {};
}

struct GameFolders {
  fs::path Sounds;  // empty: the working directory
  fs::path Data;
};

GameFolders WorkOutFolders() {
  GameFolders folders{InstalledDataHere(), "."};
  const fs::path home = folders.Sounds.empty() ? fs::path{} : UserDataHome();
  if (!home.empty()) folders.Data = home / "pelmar";
  return folders;
}

std::optional<GameFolders> known;

const GameFolders& Folders() {
  if (!known) known = WorkOutFolders();
  return *known;
}

// The folder itself, or when it cannot be made the nearest one above it that is there: a second
// copy is turned away all the same.
int OpenLockFolder(const fs::path& folder) {
  for (fs::path at = folder;; at = at.parent_path()) {
    const int fd = open(at.empty() ? "." : at.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0 || at.empty() || at == at.root_path()) return fd;
  }
}

int heldFolder = -1;

}  // namespace

fs::path SoundFilePath(const char* name) {
  std::string relative(name);
  std::replace(relative.begin(), relative.end(), '\\', '/');
  const fs::path& installed = Folders().Sounds;
  return installed.empty() ? fs::path(relative) : installed / relative;
}

const fs::path& DataFolder() {
  return Folders().Data;
}

fs::path DataFilePath(const char* name) {
  const fs::path& folder = DataFolder();
  return folder == "." ? fs::path(name) : folder / name;
}

int MakeDataFolder() {
  return mkdir(DataFolder().c_str(), 0777) == 0 || errno == EEXIST ? 0 : errno;
}

bool ClaimDataFolder() {
  if (heldFolder >= 0) close(heldFolder);
  heldFolder = -1;
  known = WorkOutFolders();
  const fs::path& folder = DataFolder();
  std::error_code failed;
  fs::create_directories(folder, failed);
  heldFolder = OpenLockFolder(folder);
  if (heldFolder < 0) return true;
  // The lock goes with the process, however it ends: a copy that crashed holds nothing.
  if (flock(heldFolder, LOCK_EX | LOCK_NB) == 0) {
    AwaitForwardRequests(folder);
    return true;
  }
  if (errno != EWOULDBLOCK) return true;
  close(heldFolder);
  heldFolder = -1;
  AskToComeForward(folder);
  std::cerr << "Pelmar: another copy of the game is running with the progress in "
            << fs::weakly_canonical(fs::absolute(folder, failed), failed).string()
            << "; this one ends\n";
  return false;
}
