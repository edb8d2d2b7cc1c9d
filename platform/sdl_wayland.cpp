// SPDX-License-Identifier: MIT
#include "platform/sdl_wayland.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

bool WaylandConnectionBroken(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
      info.subsystem != SDL_SYSWM_WAYLAND)
    return false;
  // SDL has loaded the Wayland client library itself, as a private one; asked for by name with
  // RTLD_NOLOAD it is found without being loaded again, and the game does not link it.
  void* library = dlopen("libwayland-client.so.0", RTLD_LAZY | RTLD_NOLOAD);
  if (library == nullptr) return false;
  using GetError = int (*)(wl_display*);
  const auto getError = reinterpret_cast<GetError>(dlsym(library, "wl_display_get_error"));
  const bool broken = getError != nullptr && getError(info.info.wl.display) != 0;
  dlclose(library);
  return broken;
}
