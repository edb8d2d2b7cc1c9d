// SPDX-License-Identifier: MIT
#include "platform/game_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <system_error>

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

fs::path UserDataHome() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg != nullptr && fs::path(xdg).is_absolute()) return xdg;
  const char* home = std::getenv("HOME");
  if (home != nullptr && *home != '\0') return fs::path(home) / ".local" / "share";
  return {};
}

int heldFolder = -1;

}  // namespace

fs::path SoundFilePath(const char* name) {
  std::string relative(name);
  std::replace(relative.begin(), relative.end(), '\\', '/');
  const fs::path installed = InstalledDataHere();
  return installed.empty() ? fs::path(relative) : installed / relative;
}

fs::path DataFolder() {
  const fs::path home = InstalledDataHere().empty() ? fs::path{} : UserDataHome();
  return home.empty() ? fs::path(".") : home / "pelmar";
}

fs::path DataFilePath(const char* name) {
  const fs::path folder = DataFolder();
  return folder == "." ? fs::path(name) : folder / name;
}

bool ClaimDataFolder() {
  if (heldFolder >= 0) close(heldFolder);
  heldFolder = -1;
  const fs::path folder = DataFolder();
  std::error_code failed;
  fs::create_directories(folder, failed);
  heldFolder = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (heldFolder < 0) return true;
  // The lock goes with the process, however it ends: a copy that crashed holds nothing.
  if (flock(heldFolder, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK) return true;
  close(heldFolder);
  heldFolder = -1;
  std::cerr << "Pelmar: another copy of the game is running with the progress in "
            << fs::weakly_canonical(fs::absolute(folder, failed), failed).string()
            << "; this one ends\n";
  return false;
}
