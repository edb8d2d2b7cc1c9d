// SPDX-License-Identifier: MIT
#include "puzzle/progress.h"

#include <fcntl.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/files.h"
#include "platform/game_files.h"
#include "puzzle/board.h"

namespace {

// The file holds CurrentLevel in the machine's byte order; this program runs little-endian only.
static_assert(sizeof(CurrentLevel) == 4 && std::endian::native == std::endian::little);

// The file's path, made once for the data folder, so that a save during play allocates nothing.
// Kept at namespace scope: made before main, they outlive the save at the process's end, which
// runs from an exit handler.
std::string pathFolder;
std::filesystem::path pathFile;

const char* ProgressPath() {
  if (pathFile.empty() || pathFolder != DataFolder().native()) {
    pathFolder = DataFolder().native();
    pathFile = DataFilePath(ProgressFile);
  }
  return pathFile.c_str();
}

// Why a file could not be opened or written, in the player's words. Opening a FIFO with no
// reader or a socket for writing fails with ENXIO, "No such device or address".
const char* Reason(int error) {
  return error == EINVAL || error == ENXIO ? "it is not a regular file" : std::strerror(error);
}

void SayNotSaved(const char* path, const char* reason) {
  char absolute[4096] = "";
  if (path[0] != '/' && getcwd(absolute, sizeof absolute - 1) != nullptr)
    std::strncat(absolute, "/", sizeof absolute - std::strlen(absolute) - 1);
  std::fprintf(stderr, "Pelmar: the level could not be saved to %s%s: %s\n", absolute, path,
               reason);
}

}  // namespace

void ReadProgress() {
  CurrentLevel = 0;
  const int fd = OpenRegularFile(ProgressPath(), O_RDONLY);
  if (fd < 0) return;
  // Byte by byte up to four: a short file fills only the low-order bytes, the rest staying 0.
  auto* bytes = reinterpret_cast<unsigned char*>(&CurrentLevel);
  std::size_t got = 0;
  while (got < sizeof(CurrentLevel)) {
    const ssize_t n = read(fd, bytes + got, sizeof(CurrentLevel) - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  close(fd);
  // Anything but a level index (a foreign file, a damaged one) would index outside every table.
  if (CurrentLevel < 0 || CurrentLevel >= LevelCount) CurrentLevel = 0;
}

void WriteProgress() {
  const char* path = ProgressPath();
  int error = ReplaceFile(path, &CurrentLevel, sizeof(CurrentLevel));
  // A data folder that could not be made at start says why only when it is made again.
  if (error == ENOENT) {
    error = MakeDataFolder();
    if (error == 0) error = ReplaceFile(path, &CurrentLevel, sizeof(CurrentLevel));
  }
  if (error != 0) SayNotSaved(path, Reason(error));
}
