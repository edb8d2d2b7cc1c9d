// SPDX-License-Identifier: MIT
// The program's entry routine.
#pragma once

// Runs the game until its window is closed. Returns 0, the exit code, in every case.
int PelmarMain();
