// SPDX-License-Identifier: MIT
// The audio device, opened when the game window is created and opened again when it is lost.
#pragma once

// Starts opening the audio output: S16 mono at 44100 Hz, converted by SDL to whatever the
// hardware takes. Initialises SDL's audio subsystem itself. The open runs on a thread of its own
// (a hung sound server would hold it for as long as it hangs); cues are silent until it is done,
// but for the first, which waits a moment for it. With no device the game says so once on
// stderr and looks for one again as for a lost one.
void OpenAudioDevice();

// Stops the cue still playing, closes the device and quits SDL's audio subsystem; PlaySound
// is silent afterwards until OpenAudioDevice is called again. False when that could not be done
// within a moment, the device or its opening waiting on a hung sound server: SDL's audio is then
// left to itself, and the caller must not quit SDL's other parts through SDL_Quit, which would
// wait for it.
bool CloseAudioDevice();

// Looks after the device between events; the event loop calls it at every wait, so it costs
// nothing in wake-ups. It takes the device once its opening is done. Once the voice has played
// out it lets SDL's audio thread rest until the next cue. When the device goes away (a sound
// server restarted, a headset pulled out), or there was none at start, it says so once on
// stderr and looks for the default device again, at most once a second and without waiting on
// it, saying so once when sound is back; cues meanwhile return at once, unplayed.
void TendAudioDevice();

// The format the device is opened with; the cue files are made in it so that they play
// without resampling.
inline constexpr int AudioRate = 44100;
inline constexpr int AudioChannels = 1;
