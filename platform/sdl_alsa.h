// SPDX-License-Identifier: MIT
// alsa-lib's own complaints while SDL looks for a sound device.
#pragma once

// On a machine without a sound card alsa-lib writes some eight lines of its own to stderr for
// every device SDL tries to open there; the game's one line about the sound says all that
// matters. This gives alsa-lib a handler that drops them. It touches only alsa-lib, so no line
// of the game's can be lost, whichever thread opens the device. Nothing happens where alsa-lib
// is not installed.
void QuietAlsa();
