// Interim: silent until the SDL audio playback lands.
#include <SDL.h>

#include "platform/sdl_audio.h"
#include "platform/sound.h"

void OpenAudioDevice() {}

bool PlaySound(const char*, unsigned) { return false; }
