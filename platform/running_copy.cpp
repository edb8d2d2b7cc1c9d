// SPDX-License-Identifier: MIT
#include "platform/running_copy.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace {

// Hidden: it is only ever empty, and in a game folder played from the working directory it
// would stand beside the game's own files.
constexpr const char* LockFile = ".pelmar.lock";

volatile sig_atomic_t forwardAsked = 0;
int heldLock = -1;

void NoteForward(int) {
  forwardAsked = 1;
}

void CatchForwardSignal() {
  struct sigaction forward {};
  forward.sa_handler = NoteForward;
  sigemptyset(&forward.sa_mask);
  // Restarted, so a second start never cuts a read or write of the progress file short.
  forward.sa_flags = SA_RESTART;
  sigaction(SIGUSR1, &forward, nullptr);
}

struct flock WholeFile(short type) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  return lock;
}

}  // namespace

void AwaitForwardRequests(const std::filesystem::path& folder) {
  if (heldLock >= 0) close(heldLock);
  // The signal is caught before anyone can find this process through the lock: SIGUSR1's own
  // action would end it.
  CatchForwardSignal();
  heldLock = open((folder / LockFile).c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (heldLock < 0) return;
  struct flock lock = WholeFile(F_WRLCK);
  if (fcntl(heldLock, F_SETLK, &lock) == 0) return;
  close(heldLock);
  heldLock = -1;
}

bool AskToComeForward(const std::filesystem::path& folder) {
  const int fd = open((folder / LockFile).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  struct flock lock = WholeFile(F_WRLCK);
  const bool found = fcntl(fd, F_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
  close(fd);
  // A holder in another PID namespace (a container) is reported as 0: it cannot be reached.
  return found && lock.l_pid > 0 && kill(lock.l_pid, SIGUSR1) == 0;
}

bool TakeForwardRequest() {
  if (forwardAsked == 0) return false;
  forwardAsked = 0;
  return true;
}
