// SPDX-License-Identifier: MIT
// The two ways the game touches its own small files: it opens one only when it is a regular file,
// and it replaces one whole or not at all.
#pragma once

#include <cstddef>

// Opens `path` with `flags` (O_RDONLY, O_WRONLY | O_CREAT, ...) when it is a regular file; a link
// to one is followed. Anything else (a FIFO, a socket, a device, a folder) counts as a file that
// cannot be opened: the open itself never waits, for a FIFO with nobody at its other end would
// hold the game for ever. A descriptor, or -1 with errno set; EINVAL or ENXIO when the file is
// no regular file.
int OpenRegularFile(const char* path, int flags);

// Replaces the file at `path` by `size` bytes of `data`: they go to a new file beside it, which
// reaches the disk before it is renamed over the old one, so that whatever happens meanwhile (a
// full disk, a size limit, a kill, a power cut) the file holds either all of the old bytes or all
// of the new. A link at `path` is followed: the file it points to is the one replaced. A file
// that is no regular file, or that may not be written, is left as it is. Allocates nothing.
// 0, or the errno of what failed; EINVAL when the file is no regular file.
int ReplaceFile(const char* path, const void* data, std::size_t size);
