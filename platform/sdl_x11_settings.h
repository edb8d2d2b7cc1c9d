// SPDX-License-Identifier: MIT
// What the desktop tells its programs on X11 and the game follows: the scale factor it asks
// for, and the keyboard's auto-repeat. Read from the X server through Xlib, on SDL's own
// connection.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

struct SDL_Window;
union SDL_Event;

// The whole-number scale factor the desktop asks of its programs, as the desktops of today set
// it: GDK_SCALE from the environment (the player's own override) when set, else the XSETTINGS
// value Gdk/WindowScalingFactor (GNOME, Xfce, Cinnamon, MATE), else the Xft.dpi resource (KDE),
// 96 dots an inch a step. 1 when none of them says; 0 when the window is not an X11 window.
int DesktopScaleFactor(SDL_Window* window);

// Asks the X server to tell of changes to the settings above: a new resource database, a new
// XSETTINGS owner or new XSETTINGS values. SDL hands them on as SDL_SYSWMEVENT.
void FollowScaleFactor(SDL_Window* window);
// Whether `event` may have changed the desktop's scale factor; a new XSETTINGS owner is
// followed from then on.
bool ScaleSettingsChanged(const SDL_Event& event);

// The X server's keyboard auto-repeat: the delay before the first repeat and the time between
// two. False when the window is not an X11 window or the server does not say.
bool DesktopKeyRepeat(SDL_Window* window, int& delayMs, int& intervalMs);

// The integer `name` in the XSETTINGS property `settings`; none when it is not there, is not
// an integer or the property is cut short.
std::optional<std::int32_t> XSettingsInteger(std::span<const unsigned char> settings,
                                             std::string_view name);
// GDK_SCALE taken as GTK takes it; 0 when unset or empty (the desktop decides), at least 1
// otherwise.
int FactorFromGdkScale(const char* value);
// An Xft.dpi value as a factor, rounded down, at least 1; 0 when it is no number.
int FactorFromDpi(const char* value);
