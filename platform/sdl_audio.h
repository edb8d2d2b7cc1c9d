// SPDX-License-Identifier: MIT
// The audio device, opened when the game window is created and opened again when it is lost.
#pragma once

// Opens the audio output: S16 mono at 44100 Hz, converted by SDL to whatever the hardware
// takes. Initialises SDL's audio subsystem itself. With no device the game stays silent and
// says so once on stderr.
void OpenAudioDevice();

// Stops the cue still playing, closes the device and quits SDL's audio subsystem; PlaySound
// is silent afterwards until OpenAudioDevice is called again.
void CloseAudioDevice();

// Looks after the device between events; the event loop calls it at every wait, so it costs
// nothing in wake-ups. Once the voice has played out it lets SDL's audio thread rest until the
// next cue. When the device goes away (a sound server restarted, a headset pulled out) it says
// so once on stderr, closes it and opens the default device again, at most once a second,
// saying so once when sound is back; cues meanwhile return at once, unplayed.
void TendAudioDevice();

// The format the device is opened with; the cue files are made in it so that they play
// without resampling.
inline constexpr int AudioRate = 44100;
inline constexpr int AudioChannels = 1;
