// SPDX-License-Identifier: MIT
#include "app/entry.h"
#include "platform/standard_descriptors.h"

int main() {
  OpenClosedStandardDescriptors();
  return PelmarMain();
}
