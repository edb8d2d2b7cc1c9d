// What the SDL back end does through Xlib itself. Kept apart because X11's headers define
// macros (None, Expose, KeyCode) that clash with ordinary names.
#pragma once

struct SDL_Window;

// Asks for full screen as the initial state of a window not mapped yet. False when the window
// is not an X11 window; the caller then asks SDL.
bool AskFullScreenAtMap(SDL_Window* window);
