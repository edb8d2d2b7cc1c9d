// SPDX-License-Identifier: MIT
#include "puzzle/progress.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/game_files.h"
#include "puzzle/board.h"

namespace {

// The file holds CurrentLevel in the machine's byte order; this program runs little-endian only.
static_assert(sizeof(CurrentLevel) == 4 && std::endian::native == std::endian::little);

// Opens the progress file as a stream when it is a regular file (a link to one is followed);
// anything else counts as a file that cannot be opened. Opened without blocking: a FIFO with
// nobody at its other end would hold the game before its window for ever, and a device has no
// business holding the progress. errno says why when it gives none.
std::FILE* OpenRegular(const std::filesystem::path& path, int flags, const char* mode) {
  const int fd = open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  struct stat status {};
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(fd);
    errno = EINVAL;
    return nullptr;
  }
  std::FILE* file = fdopen(fd, mode);
  if (file == nullptr) close(fd);
  return file;
}

// Why a file could not be opened or written, in the player's words. Opening a FIFO with no
// reader or a socket for writing fails with ENXIO, "No such device or address".
const char* Reason(int error) {
  return error == EINVAL || error == ENXIO ? "it is not a regular file" : std::strerror(error);
}

void SayNotSaved(const std::filesystem::path& path, const char* reason) {
  std::error_code ignored;
  std::fprintf(stderr, "Pelmar: the level could not be saved to %s: %s\n",
               std::filesystem::absolute(path, ignored).c_str(), reason);
}

}  // namespace

void ReadProgress() {
  CurrentLevel = 0;
  std::FILE* file = OpenRegular(DataFilePath(ProgressFile), O_RDONLY, "rb");
  if (file == nullptr) return;
  // Four items of one byte, not one of four: a partly read item has no defined value, and a
  // short file must fill only the low-order bytes, the rest staying 0. So the count read
  // changes nothing.
  [[maybe_unused]] const std::size_t read =
      std::fread(&CurrentLevel, 1, sizeof(CurrentLevel), file);
  std::fclose(file);
  // Anything but a level index (a foreign file, a damaged one) would index outside every table.
  if (CurrentLevel < 0 || CurrentLevel >= LevelCount) CurrentLevel = 0;
}

void WriteProgress() {
  const std::filesystem::path path = DataFilePath(ProgressFile);
  // Emptied only once it is known to be a regular file: a FIFO or a device is left as it was.
  std::FILE* file = OpenRegular(path, O_WRONLY | O_CREAT, "wb");
  if (file == nullptr) {
    SayNotSaved(path, Reason(errno));
    return;
  }
  const bool written = ftruncate(fileno(file), 0) == 0 &&
                       std::fwrite(&CurrentLevel, sizeof(CurrentLevel), 1, file) == 1;
  const int error = errno;
  if (std::fclose(file) != 0 || !written) SayNotSaved(path, Reason(written ? errno : error));
}
