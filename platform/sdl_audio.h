// The audio device, opened once when the game window is created.
#pragma once

// Opens the audio output: S16 mono at 44100 Hz, converted by SDL to whatever the hardware
// takes. Initialises SDL's audio subsystem itself. With no device the game stays silent and
// says so once on stderr.
void OpenAudioDevice();

// Stops the cue still playing, closes the device and quits SDL's audio subsystem; PlaySound
// is silent afterwards until OpenAudioDevice is called again.
void CloseAudioDevice();

// The format the device is opened with; the cue files are made in it so that they play
// without resampling.
inline constexpr int AudioRate = 44100;
inline constexpr int AudioChannels = 1;
