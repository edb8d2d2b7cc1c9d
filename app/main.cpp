// SPDX-License-Identifier: MIT
#include "app/entry.h"
#include "platform/quit_signals.h"
#include "platform/standard_descriptors.h"

int main() {
  // Done first: a file opened while descriptor 2 is closed could take its number and receive what
  // is printed to stderr.
  OpenClosedStandardDescriptors();
  IgnoreFailedWriteSignals();
  return PelmarMain();
}
