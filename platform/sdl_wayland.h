// SPDX-License-Identifier: MIT
// What the SDL back end asks of the Wayland connection itself.
#pragma once

struct SDL_Window;

// SDL ends the event loop of a game whose compositor went away (it was killed, the player
// logged out) with a plain quit event, the same as a close asked for. The broken connection
// tells the two apart: true when `window` is on Wayland and its connection has failed.
bool WaylandConnectionBroken(SDL_Window* window);
