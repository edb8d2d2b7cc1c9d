// SPDX-License-Identifier: MIT
// A desktop's settings daemon in miniature: it owns the XSETTINGS selection of screen 0 on an X
// display and publishes an integer setting there (beside a string one, as a real daemon's
// list holds many), which a test can change while a program watches, or take away by ending.
// Include it after the test framework: Xlib's macros (None among them) would break its
// templates.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

// The property's bytes, least significant byte first: a string setting, then `name` = `value`.
inline std::vector<unsigned char> XSettingsBytes(const std::string& name, std::int32_t value,
                                                 std::uint32_t serial) {
  std::vector<unsigned char> bytes;
  auto card16 = [&](std::uint32_t v) {
    for (int i = 0; i < 2; ++i) bytes.push_back(static_cast<unsigned char>(v >> (8 * i)));
  };
  auto card32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<unsigned char>(v >> (8 * i)));
  };
  auto padded = [&](const std::string& s) {
    bytes.insert(bytes.end(), s.begin(), s.end());
    while (bytes.size() % 4 != 0) bytes.push_back(0);
  };
  const std::string theme = "Net/ThemeName";
  const std::string themeValue = "Pelmar-Test";
  bytes = {LSBFirst, 0, 0, 0};
  card32(serial);
  card32(2);
  bytes.push_back(1);  // a string
  bytes.push_back(0);
  card16(static_cast<std::uint32_t>(theme.size()));
  padded(theme);
  card32(serial);
  card32(static_cast<std::uint32_t>(themeValue.size()));
  padded(themeValue);
  bytes.push_back(0);  // an integer
  bytes.push_back(0);
  card16(static_cast<std::uint32_t>(name.size()));
  padded(name);
  card32(serial);
  card32(static_cast<std::uint32_t>(value));
  return bytes;
}

class XSettingsOwner {
 public:
  // Takes the selection and tells the display's clients of it, as a daemon starting does.
  XSettingsOwner(const std::string& display, const std::string& name, std::int32_t value)
      : name_(name) {
    x_ = XOpenDisplay(display.c_str());
    if (x_ == nullptr) throw std::runtime_error("no display " + display);
    const Window root = DefaultRootWindow(x_);
    window_ = XCreateSimpleWindow(x_, root, 0, 0, 1, 1, 0, 0, 0);
    selection_ = XInternAtom(x_, "_XSETTINGS_S0", False);
    settings_ = XInternAtom(x_, "_XSETTINGS_SETTINGS", False);
    Set(value);
    XSetSelectionOwner(x_, selection_, window_, CurrentTime);
    if (XGetSelectionOwner(x_, selection_) != window_)
      throw std::runtime_error("the XSETTINGS selection is taken");
    XEvent manager{};
    manager.xclient.type = ClientMessage;
    manager.xclient.window = root;
    manager.xclient.message_type = XInternAtom(x_, "MANAGER", False);
    manager.xclient.format = 32;
    manager.xclient.data.l[0] = CurrentTime;
    manager.xclient.data.l[1] = static_cast<long>(selection_);
    manager.xclient.data.l[2] = static_cast<long>(window_);
    XSendEvent(x_, root, False, StructureNotifyMask, &manager);
    XSync(x_, False);
  }

  // The daemon ends: its window goes, and the selection with it.
  ~XSettingsOwner() { XCloseDisplay(x_); }

  XSettingsOwner(const XSettingsOwner&) = delete;
  XSettingsOwner& operator=(const XSettingsOwner&) = delete;

  void Set(std::int32_t value) {
    const std::vector<unsigned char> bytes = XSettingsBytes(name_, value, ++serial_);
    XChangeProperty(x_, window_, settings_, settings_, 8, PropModeReplace, bytes.data(),
                    static_cast<int>(bytes.size()));
    XSync(x_, False);
  }

 private:
  std::string name_;
  Display* x_ = nullptr;
  Window window_ = 0;
  Atom selection_ = 0;
  Atom settings_ = 0;
  std::uint32_t serial_ = 0;
};
