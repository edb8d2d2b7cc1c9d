// SPDX-License-Identifier: MIT
// The process's standard descriptors 0, 1 and 2.
#pragma once

// Opens each of the standard descriptors that is closed on /dev/null. A launcher may start the
// game with stderr (or stdout too) closed; the first file or connection opened would then take
// that number, and every message meant for stderr, ours or a library's, would land in the X
// connection or the progress file. Runs before anything else opens a file.
void OpenClosedStandardDescriptors();
