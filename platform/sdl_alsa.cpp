// SPDX-License-Identifier: MIT
#include "platform/sdl_alsa.h"

#include <dlfcn.h>

namespace {

// alsa-lib's error handler: the place in its source, the error, and a printf format.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err,
                                  const char* format, ...);

void DropAlsaError(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void QuietAlsa() {
  // SDL loads alsa-lib by this name when it tries its ALSA driver; the handler belongs to the
  // library, so the copy loaded here is the one SDL uses. It stays loaded for the run.
  void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  if (alsa == nullptr) return;
  using SetHandler = int (*)(AlsaErrorHandler);
  if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
    set(DropAlsaError);
}
