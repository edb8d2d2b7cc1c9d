// SPDX-License-Identifier: MIT
// What the SDL back end does through Xlib itself. Kept apart because X11's headers define
// macros (None, Expose, KeyCode) that clash with ordinary names.
#pragma once

struct SDL_Window;
union SDL_Event;

// Asks for full screen as the initial state of a window not mapped yet. False when the window
// is not an X11 window; the caller then asks SDL.
bool AskFullScreenAtMap(SDL_Window* window);

// SDL wakes its own wait for events with a message sent to the window over a second
// connection to the X server. One sent as the window closes (the Escape key's own) can reach
// the server after the window is gone; the server refuses it with BadWindow, and Xlib's
// default handling of that refusal ends the program with exit code 1 while it shuts down.
// That one refusal is let go; every other error goes to the handler that was there before.
// Installed before SDL_Init: SDL puts its own handler in front of this one while the display is
// open, hands it the errors, and puts this one back as it closes the display, which is where
// the refusal comes to light.
void LetLateWakeupsGo();

// SDL does not follow a change of the screen's size on X11 (xrandr, a projector plugged in):
// without a window manager no event at all tells of it. This asks the X server to tell of
// changes to the root window, whose size changes with the screen's, and SDL to hand them on as
// SDL_SYSWMEVENT. Does nothing when the window is not an X11 window.
void FollowScreenSize(SDL_Window* window);
// The size of the game's screen, the primary monitor, when `event` is a change of the root
// window's size.
bool RootWindowResized(const SDL_Event& event, int& width, int& height);

// Runs `save` when the connection to the X server breaks, then ends the process with exit code
// 0 without touching the connection again.
void SaveAndEndOnLostDisplay(void (*save)());
