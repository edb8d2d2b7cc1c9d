// SPDX-License-Identifier: MIT
#include "platform/files.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

using PathBuffer = char[PATH_MAX];

// As many links as the kernel itself follows before it gives up.
constexpr int MaxLinks = 40;

// Follows the links that `path` names until a name that is no link (or names nothing yet, as a
// link to a file still to be made does). 0, or an errno.
int ResolveLinks(const char* path, PathBuffer& out) {
  if (std::snprintf(out, PATH_MAX, "%s", path) >= PATH_MAX) return ENAMETOOLONG;
  for (int hops = 0; hops < MaxLinks; ++hops) {
    PathBuffer target;
    const ssize_t length = readlink(out, target, sizeof target - 1);
    if (length < 0) return errno == EINVAL || errno == ENOENT ? 0 : errno;
    target[length] = '\0';
    // A relative target is relative to the folder of the link.
    const char* slash = std::strrchr(out, '/');
    const std::size_t keep = target[0] == '/' || slash == nullptr ? 0 : slash - out + 1;
    if (keep + static_cast<std::size_t>(length) >= PATH_MAX) return ENAMETOOLONG;
    std::memcpy(out + keep, target, static_cast<std::size_t>(length) + 1);
  }
  return ELOOP;
}

// The folder of `path` and the file's name in it.
void SplitPath(const PathBuffer& path, PathBuffer& folder, const char*& name) {
  const char* slash = std::strrchr(path, '/');
  if (slash == nullptr) {
    std::strcpy(folder, ".");
    name = path;
    return;
  }
  const std::size_t length = slash == path ? 1 : static_cast<std::size_t>(slash - path);
  std::memcpy(folder, path, length);
  folder[length] = '\0';
  name = slash + 1;
}

// Whether the file `name` may be replaced, and the mode the new one takes after it. A file
// that is not there yet may be made; its mode is then the one the umask gives.
int CheckReplaceable(int folder, const char* name, mode_t& mode, bool& exists) {
  struct stat status {};
  exists = fstatat(folder, name, &status, AT_SYMLINK_NOFOLLOW) == 0;
  if (!exists) return errno == ENOENT ? 0 : errno;
  if (!S_ISREG(status.st_mode)) return EINVAL;
  // A file its owner made read-only keeps its bytes, as it did when it was written in place.
  if (faccessat(folder, name, W_OK, AT_EACCESS) != 0) return errno;
  mode = status.st_mode & 07777;
  return 0;
}

int WriteAll(int fd, const void* data, std::size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  while (size > 0) {
    const ssize_t written = write(fd, bytes, size);
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return errno;
    if (written == 0) return EIO;
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
  return 0;
}

// Makes `temporary` in `folder` with the bytes, on the disk. 0, or an errno.
int WriteTemporary(int folder, const char* temporary, const void* data, std::size_t size,
                   const mode_t* mode) {
  // Left behind by a save that was killed: only this process writes here (the folder's lock).
  unlinkat(folder, temporary, 0);
  const int fd =
      openat(folder, temporary, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return errno;
  if (mode != nullptr) fchmod(fd, *mode);
  int error = WriteAll(fd, data, size);
  if (error == 0 && fsync(fd) != 0) error = errno;
  if (close(fd) != 0 && error == 0) error = errno;
  return error;
}

int ReplaceIn(int folder, const char* name, const void* data, std::size_t size) {
  mode_t mode = 0;
  bool exists = false;
  int error = CheckReplaceable(folder, name, mode, exists);
  if (error != 0) return error;
  PathBuffer temporary;
  if (std::snprintf(temporary, PATH_MAX, ".%s.new", name) >= PATH_MAX) return ENAMETOOLONG;
  error = WriteTemporary(folder, temporary, data, size, exists ? &mode : nullptr);
  if (error == 0 && renameat(folder, temporary, folder, name) != 0) error = errno;
  if (error != 0) {
    unlinkat(folder, temporary, 0);
    return error;
  }
  // The new name must reach the disk too. Some file systems cannot sync a folder, and say so
  // with EINVAL: the rename is all they offer.
  if (fsync(folder) != 0 && errno != EINVAL) return errno;
  return 0;
}

}  // namespace

int OpenRegularFile(const char* path, int flags) {
  const int fd = open(path, flags | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) return -1;
  struct stat status {};
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(fd);
    errno = EINVAL;
    return -1;
  }
  return fd;
}

int ReplaceFile(const char* path, const void* data, std::size_t size) {
  PathBuffer target;
  int error = ResolveLinks(path, target);
  if (error != 0) return error;
  PathBuffer folderPath;
  const char* name = nullptr;
  SplitPath(target, folderPath, name);
  const int folder = open(folderPath, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return errno;
  error = ReplaceIn(folder, name, data, size);
  close(folder);
  return error;
}
