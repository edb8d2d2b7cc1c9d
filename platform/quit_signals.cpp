// SPDX-License-Identifier: MIT
#include "platform/quit_signals.h"

#include <signal.h>

#include <csignal>
#include <initializer_list>

namespace {

volatile sig_atomic_t quitAsked = 0;

// Only what is safe in a signal handler: the event loop, which wakes at least every frame
// tick, does the rest.
void NoteQuit(int) {
  quitAsked = 1;
}

}  // namespace

void CatchQuitSignals() {
  for (int signal : {SIGHUP, SIGINT, SIGTERM}) {
    struct sigaction before {};
    if (sigaction(signal, nullptr, &before) != 0 || before.sa_handler == SIG_IGN) continue;
    struct sigaction quit {};
    quit.sa_handler = NoteQuit;
    sigemptyset(&quit.sa_mask);
    // Restarted, so a signal never cuts a read or write of the progress file short.
    quit.sa_flags = SA_RESTART;
    sigaction(signal, &quit, nullptr);
  }
}

void IgnoreFailedWriteSignals() {
  for (int signal : {SIGPIPE, SIGXFSZ}) std::signal(signal, SIG_IGN);
}

bool TakeQuitSignal() {
  if (quitAsked == 0) return false;
  quitAsked = 0;
  return true;
}
