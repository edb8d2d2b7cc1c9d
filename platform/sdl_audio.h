// The audio device, opened once when the game window is created.
#pragma once

// Opens the audio output; with no device the game stays silent and says so once on stderr.
void OpenAudioDevice();
