// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

// After the test framework: Xlib's macros (None among them) would break its templates.
#include <X11/Xlib.h>
#include <X11/Xproto.h>

#include "platform/sdl_x11.h"

namespace {

int forwarded = 0;

int CountForwarded(Display*, XErrorEvent*) {
  ++forwarded;
  return 0;
}

struct Refusal {
  unsigned char Error;
  unsigned char Request;
  bool Forwarded;
};

TEST(LateWakeups, OnlyARefusedSendEventToAGoneWindowIsLetGo) {
  const XErrorHandler original = XSetErrorHandler(CountForwarded);
  LetLateWakeupsGo();
  LetLateWakeupsGo();  // a second time must not make the handler hand errors on to itself
  const XErrorHandler installed = XSetErrorHandler(original);
  ASSERT_NE(installed, CountForwarded);
  for (const Refusal r :
       {Refusal{BadWindow, X_SendEvent, false}, Refusal{BadWindow, X_MapWindow, true},
        Refusal{BadAccess, X_SendEvent, true}, Refusal{BadMatch, X_PutImage, true}}) {
    XErrorEvent error{};
    error.error_code = r.Error;
    error.request_code = r.Request;
    forwarded = 0;
    installed(nullptr, &error);
    EXPECT_EQ(forwarded, r.Forwarded ? 1 : 0)
        << "error " << int{r.Error} << " for request " << int{r.Request};
  }
}

}  // namespace
