// SPDX-License-Identifier: MIT
#include "platform/sdl_x11_settings.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xresource.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// What is followed on the game's display: the atoms, and the XSETTINGS owner's window, which
// comes and goes with the desktop's settings daemon.
struct Followed {
  Display* X = nullptr;
  Atom Selection = 0;  // _XSETTINGS_S<screen>, owned by the settings daemon
  Atom Settings = 0;   // _XSETTINGS_SETTINGS, the property on the owner's window
  Atom Manager = 0;    // MANAGER, announcing a new owner on the root window
  Window Owner = 0;
};

Followed followed;

Display* X11Display(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
      info.subsystem != SDL_SYSWM_X11)
    return nullptr;
  return info.info.x11.display;
}

void InternAtoms(Display* x) {
  if (followed.X == x) return;
  followed = Followed{x};
  const std::string selection = "_XSETTINGS_S" + std::to_string(DefaultScreen(x));
  followed.Selection = XInternAtom(x, selection.c_str(), False);
  followed.Settings = XInternAtom(x, "_XSETTINGS_SETTINGS", False);
  followed.Manager = XInternAtom(x, "MANAGER", False);
}

// The owner's window can be destroyed at any moment, between two of our requests too; the
// refusal that follows must not reach Xlib's default handling, which ends the program.
int IgnoreError(Display*, XErrorEvent*) {
  return 0;
}

// The bytes of a property, read whole; empty when there is none or the window is gone.
std::vector<unsigned char> Property(Display* x, Window window, Atom property) {
  std::vector<unsigned char> bytes;
  XSync(x, False);
  const XErrorHandler before = XSetErrorHandler(IgnoreError);
  Atom type = 0;
  int format = 0;
  unsigned long count = 0;
  unsigned long left = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(x, window, property, 0, LONG_MAX / 4, False, AnyPropertyType, &type,
                         &format, &count, &left, &data) == Success &&
      data != nullptr) {
    if (format == 8) bytes.assign(data, data + count);
    XFree(data);
  }
  XSync(x, False);
  XSetErrorHandler(before);
  return bytes;
}

// The owner of the XSETTINGS selection, now told to us of its window's changes and its end.
void FindOwner(Display* x) {
  XGrabServer(x);
  followed.Owner = XGetSelectionOwner(x, followed.Selection);
  if (followed.Owner != 0) {
    XSync(x, False);
    const XErrorHandler before = XSetErrorHandler(IgnoreError);
    XSelectInput(x, followed.Owner, StructureNotifyMask | PropertyChangeMask);
    XSync(x, False);
    XSetErrorHandler(before);
  }
  XUngrabServer(x);
  XFlush(x);
}

int FactorFromXSettings(Display* x) {
  if (followed.Owner == 0) return 0;
  const std::vector<unsigned char> bytes = Property(x, followed.Owner, followed.Settings);
  const auto factor = XSettingsInteger(bytes, "Gdk/WindowScalingFactor");
  return factor && *factor > 0 ? *factor : 0;
}

// Read from the root window each time rather than from Xlib's copy, which is the one the
// connection was opened with.
int FactorFromResources(Display* x) {
  std::vector<unsigned char> bytes = Property(x, DefaultRootWindow(x), XA_RESOURCE_MANAGER);
  if (bytes.empty()) return 0;
  bytes.push_back('\0');
  XrmInitialize();
  XrmDatabase database = XrmGetStringDatabase(reinterpret_cast<const char*>(bytes.data()));
  if (database == nullptr) return 0;
  char* type = nullptr;
  XrmValue value{};
  int factor = 0;
  if (XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr != nullptr)
    factor = FactorFromDpi(value.addr);
  XrmDestroyDatabase(database);
  return factor;
}

std::uint32_t Card32(const unsigned char* p, bool msbFirst) {
  return msbFirst ? std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 |
                        std::uint32_t{p[2]} << 8 | p[3]
                  : std::uint32_t{p[3]} << 24 | std::uint32_t{p[2]} << 16 |
                        std::uint32_t{p[1]} << 8 | p[0];
}

std::size_t Padded(std::size_t n) {
  return (n + 3) & ~std::size_t{3};
}

}  // namespace

// The property's layout: byte order, 3 unused, serial, count of settings; then each setting:
// type (0 integer, 1 string, 2 colour), 1 unused, name length (16 bits), the name padded to
// 4 bytes, the serial of its last change, and its value: 4 bytes for an integer, a length and
// the bytes padded to 4 for a string, four 16-bit channels for a colour.
std::optional<std::int32_t> XSettingsInteger(std::span<const unsigned char> settings,
                                             std::string_view name) {
  if (settings.size() < 12) return std::nullopt;
  const bool msbFirst = settings[0] == MSBFirst;
  const std::uint32_t count = Card32(&settings[8], msbFirst);
  std::size_t at = 12;
  for (std::uint32_t i = 0; i < count; ++i) {
    if (settings.size() - at < 8) return std::nullopt;
    const unsigned char type = settings[at];
    const std::size_t length = msbFirst ? settings[at + 2] << 8 | settings[at + 3]
                                        : settings[at + 3] << 8 | settings[at + 2];
    const std::size_t nameAt = at + 4;
    at = nameAt + Padded(length) + 4;  // past the name and the serial
    if (at > settings.size()) return std::nullopt;
    const std::string_view own(reinterpret_cast<const char*>(&settings[nameAt]), length);
    std::size_t value = 0;
    if (type == 0) {
      value = 4;
    } else if (type == 1) {
      if (settings.size() - at < 4) return std::nullopt;
      value = 4 + Padded(Card32(&settings[at], msbFirst));
    } else if (type == 2) {
      value = 8;
    } else {
      return std::nullopt;
    }
    if (settings.size() - at < value) return std::nullopt;
    if (own == name) {
      if (type != 0) return std::nullopt;
      return static_cast<std::int32_t>(Card32(&settings[at], msbFirst));
    }
    at += value;
  }
  return std::nullopt;
}

int FactorFromGdkScale(const char* value) {
  if (value == nullptr || *value == '\0') return 0;
  return static_cast<int>(std::clamp(std::atol(value), 1L, 64L));
}

int FactorFromDpi(const char* value) {
  char* end = nullptr;
  const double dpi = std::strtod(value, &end);
  if (end == value || !(dpi == dpi)) return 0;
  return static_cast<int>(std::clamp(dpi / 96, 1.0, 64.0));
}

int DesktopScaleFactor(SDL_Window* window) {
  Display* x = X11Display(window);
  if (x == nullptr) return 0;
  if (const int factor = FactorFromGdkScale(std::getenv("GDK_SCALE"))) return factor;
  InternAtoms(x);
  if (const int factor = FactorFromXSettings(x)) return factor;
  if (const int factor = FactorFromResources(x)) return factor;
  return 1;
}

void FollowScaleFactor(SDL_Window* window) {
  Display* x = X11Display(window);
  if (x == nullptr) return;
  InternAtoms(x);
  const Window root = DefaultRootWindow(x);
  // Added to what SDL and the screen size ask of the root window, which XSelectInput would
  // replace.
  XWindowAttributes attributes;
  if (XGetWindowAttributes(x, root, &attributes) == 0) return;
  XSelectInput(x, root, attributes.your_event_mask | StructureNotifyMask | PropertyChangeMask);
  FindOwner(x);
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

bool ScaleSettingsChanged(const SDL_Event& event) {
  if (event.type != SDL_SYSWMEVENT || event.syswm.msg->subsystem != SDL_SYSWM_X11) return false;
  const XEvent& e = event.syswm.msg->msg.x11.event;
  if (followed.X == nullptr || e.xany.display != followed.X) return false;
  const Window root = DefaultRootWindow(followed.X);
  switch (e.type) {
    case PropertyNotify:
      return (e.xproperty.window == root && e.xproperty.atom == XA_RESOURCE_MANAGER) ||
             (e.xproperty.window == followed.Owner && e.xproperty.atom == followed.Settings);
    case ClientMessage:
      if (e.xclient.window != root || e.xclient.message_type != followed.Manager ||
          static_cast<Atom>(e.xclient.data.l[1]) != followed.Selection)
        return false;
      FindOwner(followed.X);
      return true;
    case DestroyNotify:
      if (followed.Owner == 0 || e.xdestroywindow.window != followed.Owner) return false;
      FindOwner(followed.X);
      return true;
    default:
      return false;
  }
}

bool DesktopKeyRepeat(SDL_Window* window, int& delayMs, int& intervalMs) {
  Display* x = X11Display(window);
  unsigned delay = 0;
  unsigned interval = 0;
  if (x == nullptr || !XkbGetAutoRepeatRate(x, XkbUseCoreKbd, &delay, &interval) || interval == 0)
    return false;
  delayMs = static_cast<int>(delay);
  intervalMs = static_cast<int>(interval);
  return true;
}
