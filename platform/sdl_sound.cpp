// SPDX-License-Identifier: MIT
// Sound playback by path on SDL audio: one voice, fed to the device by its callback.
#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/files.h"
#include "platform/game_files.h"
#include "platform/sdl_alsa.h"
#include "platform/sdl_audio.h"
#include "platform/sound.h"

namespace {

using Samples = std::vector<Sint16>;

// About 12 ms: short enough that a step is heard with the key press.
constexpr Uint16 DeviceBufferFrames = 512;

// The one voice. The device's callback reads it on SDL's audio thread and the game thread
// replaces it; both hold the device lock while they touch it.
struct Voice {
  Samples Pcm;
  size_t Played = 0;      // samples handed to the device so far
  Uint64 LastBuffer = 0;  // the device buffer that took the last sample; 0 while some remain
};

// How long the device goes on taking silence after the voice has played out before its thread
// is held: long enough for what the driver still holds to go out (a sound server's queue, the
// buffered file of SDL's disk driver), short next to the pause between two moves.
constexpr Uint64 RestAfterBuffers = 22;  // about 0.25 s
// A lost device is looked for again at most this often.
constexpr Uint64 ReopenEveryMs = 1000;
// A cue waiting this long for the device to take a sample means the device has stalled.
constexpr Uint64 StallMs = 2000;
// The first cue waits this long at most for the device still being opened at start: long
// enough for any device that answers, short enough that a hung sound server costs one step a
// moment, once.
constexpr Uint64 FirstCueWaitMs = 500;
// At the end, closing the device may wait on a hung sound server; the game ends without it
// after this long.
constexpr Uint64 CloseWaitMs = 400;

struct AudioOutput {
  bool Subsystem = false;  // SDL's audio subsystem is initialised
  SDL_AudioDeviceID Device = 0;
  std::atomic<Uint64> Buffers = 0;  // device buffers filled so far
  Voice Cue;
  // The game thread holds the device lock while nothing plays, so that SDL's audio thread
  // waits on it instead of waking for every buffer of silence (SDL keeps a paused device's
  // thread running).
  bool Resting = false;
  bool Lost = false;       // the device went away; another is looked for
  bool Stalled = false;    // the device has stopped asking for samples, though a cue waits
  Uint64 LastTry = 0;      // when a device was last looked for, in SDL ticks
  Uint64 SeenBuffers = 0;  // Buffers as the game thread last saw it
  Uint64 SeenAt = 0;       // when Buffers was last seen to move or a cue started
  bool Missing = false;    // no device opened at start; one is looked for as for a lost one
  bool FirstCueWaited = false;
};
AudioOutput audio;

// Opening a device can wait for as long as a sound server hangs (SDL's audio start-up and the
// open itself both talk to it), so it is done on a thread of its own and the game plays on,
// silent, meanwhile. The game thread leaves `audio` to that thread until Done.
struct DeviceOpening {
  std::thread Thread;
  std::atomic<bool> Done{false};
  SDL_AudioDeviceID Device = 0;
  char Reason[256] = "";
};
DeviceOpening opening;

void FillBuffer(void*, Uint8* stream, int length) {
  auto* out = reinterpret_cast<Sint16*>(stream);
  const size_t wanted = static_cast<size_t>(length) / sizeof(Sint16);
  Voice& cue = audio.Cue;
  const size_t given = std::min(wanted, cue.Pcm.size() - cue.Played);
  std::copy_n(cue.Pcm.data() + cue.Played, given, out);
  std::fill(out + given, out + wanted, Sint16{0});
  cue.Played += given;
  const Uint64 buffers = audio.Buffers.fetch_add(1, std::memory_order_relaxed) + 1;
  if (cue.Played == cue.Pcm.size() && cue.LastBuffer == 0) {
    cue.LastBuffer = buffers;
  }
}

Uint32 DurationMs(size_t samples) {
  return static_cast<Uint32>(samples * 1000 / (AudioRate * AudioChannels));
}

// Converts decoded PCM in any format SDL reads into the device's format. SDL_AudioCVT works
// on the whole sound at once and keeps its tail, which a flushed SDL_AudioStream of this SDL
// version drops when it resamples.
std::optional<Samples> Convert(const SDL_AudioSpec& from, const Uint8* data, Uint32 length) {
  SDL_AudioCVT cvt;
  const int needed = SDL_BuildAudioCVT(&cvt, from.format, from.channels, from.freq, AUDIO_S16SYS,
                                       AudioChannels, AudioRate);
  if (needed < 0) {
    return std::nullopt;
  }
  const Uint32 frameBytes = SDL_AUDIO_BITSIZE(from.format) / 8 * from.channels;
  cvt.len = static_cast<int>(length - length % frameBytes);
  Samples pcm((static_cast<size_t>(cvt.len) * static_cast<size_t>(cvt.len_mult) + 1) / 2);
  if (pcm.empty()) {
    return pcm;
  }
  std::copy_n(data, cvt.len, reinterpret_cast<Uint8*>(pcm.data()));
  cvt.buf = reinterpret_cast<Uint8*>(pcm.data());
  if (needed == 1) {
    if (SDL_ConvertAudio(&cvt) != 0) {
      return std::nullopt;
    }
    cvt.len = cvt.len_cvt;
  }
  pcm.resize(static_cast<size_t>(cvt.len) / sizeof(Sint16));
  return pcm;
}

// Reads the file afresh at every cue, so a file replaced on disk is heard at the next one.
// Anything but a regular file is a missing one: a FIFO in its place would hold the game at the
// open for ever.
std::optional<Samples> LoadCue(const std::filesystem::path& path) {
  const int fd = OpenRegularFile(path.c_str(), O_RDONLY);
  std::FILE* file = fd < 0 ? nullptr : fdopen(fd, "rb");
  if (file == nullptr) {
    if (fd >= 0) close(fd);
    return std::nullopt;
  }
  SDL_AudioSpec wave;
  Uint8* data = nullptr;
  Uint32 length = 0;
  if (SDL_LoadWAV_RW(SDL_RWFromFP(file, SDL_TRUE), 1, &wave, &data, &length) == nullptr) {
    return std::nullopt;
  }
  std::optional<Samples> pcm = Convert(wave, data, length);
  SDL_FreeWAV(data);
  return pcm;
}

// What plays when a cue's file is missing or broken, as a desktop's default sound would:
// two falling notes, 150 ms in all.
Samples MakeStandIn() {
  constexpr double NoteSeconds = 0.075;
  constexpr double Pitches[] = {987.77, 783.99};
  Samples pcm(static_cast<size_t>(AudioRate * AudioChannels * 2 * NoteSeconds));
  for (size_t i = 0; i < pcm.size(); ++i) {
    const double t = static_cast<double>(i / AudioChannels) / AudioRate;
    const int note = t < NoteSeconds ? 0 : 1;
    const double local = t - note * NoteSeconds;
    // A quick rise, a bell's decay, and a fall to zero at the note's end so that nothing
    // clicks.
    const double envelope =
        std::min({1.0, local / 0.003, (NoteSeconds - local) / 0.005}) * std::exp(-local / 0.03);
    pcm[i] = static_cast<Sint16>(9000.0 * envelope *
                                 std::sin(2 * std::numbers::pi * Pitches[note] * local));
  }
  return pcm;
}

const Samples& StandIn() {
  static const Samples chime = MakeStandIn();
  return chime;
}

// Puts `pcm` on the voice, cutting off whatever still plays there, and lets a resting audio
// thread go on.
void Start(Samples pcm) {
  if (!audio.Resting) {
    SDL_LockAudioDevice(audio.Device);
  }
  audio.Resting = false;
  std::swap(audio.Cue.Pcm, pcm);
  audio.Cue.Played = 0;
  audio.Cue.LastBuffer = 0;
  audio.SeenAt = SDL_GetTicks64();
  SDL_UnlockAudioDevice(audio.Device);
}  // the cut-off cue's samples are freed here, outside the lock

// Returns once the device has played the voice out: SDL hands a filled buffer to the
// hardware before it asks for the next one, so the cue has been played when the buffer after
// the one that took its last sample has been asked for. A device that stops or stalls ends
// the wait, a second past the cue's length at the latest.
void WaitUntilPlayedOut() {
  const Uint64 deadline = SDL_GetTicks64() + DurationMs(audio.Cue.Pcm.size()) + 1000;
  for (;;) {
    SDL_LockAudioDevice(audio.Device);
    const bool done = audio.Cue.LastBuffer != 0 && audio.Buffers > audio.Cue.LastBuffer;
    const size_t left = audio.Cue.Pcm.size() - audio.Cue.Played;
    SDL_UnlockAudioDevice(audio.Device);
    const Uint64 now = SDL_GetTicks64();
    if (done || audio.Stalled || now >= deadline ||
        SDL_GetAudioDeviceStatus(audio.Device) != SDL_AUDIO_PLAYING) {
      return;
    }
    // The samples still left cannot have played before their length has passed.
    SDL_Delay(static_cast<Uint32>(std::clamp<Uint64>(DurationMs(left), 1, deadline - now)));
  }
}

// Opens SDL's audio and the device in the format the cue files are made in; 0 when there is
// none, with SDL's reason in SDL_GetError. Runs on the opening thread.
SDL_AudioDeviceID OpenDevice() {
  if (!audio.Subsystem) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      return 0;
    }
    audio.Subsystem = true;
  }
  SDL_AudioSpec wanted{};
  wanted.freq = AudioRate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = AudioChannels;
  wanted.samples = DeviceBufferFrames;
  wanted.callback = FillBuffer;
  // No changes allowed: SDL converts to the hardware's format, and the callback can stay
  // this simple.
  return SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
}

bool IsSoundServerDriver(const char* driver) {
  return driver != nullptr &&
         (std::strcmp(driver, "pulseaudio") == 0 || std::strcmp(driver, "pipewire") == 0);
}

// The opening thread's work. Where no device opens on a sound server's driver, SDL's audio
// stays, to find the server again when it comes back, as a lost device is found. On any other
// driver (ALSA on a machine whose sound server is not up yet) it is let go, so that the next try
// starts afresh and can find a server.
void OpenOnThread() {
  const SDL_AudioDeviceID device = OpenDevice();
  if (device == 0) {
    std::snprintf(opening.Reason, sizeof opening.Reason, "%s", SDL_GetError());
    if (audio.Subsystem && !IsSoundServerDriver(SDL_GetCurrentAudioDriver())) {
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      audio.Subsystem = false;
    }
  }
  opening.Device = device;
  // SDL keeps its error message per thread and frees it only for threads it made itself.
  SDL_TLSCleanup();
  opening.Done.store(true, std::memory_order_release);
}

bool Opening() {
  return opening.Thread.joinable();
}

// Starts looking for a device. Only the first look goes through every driver SDL has; the later
// ones look for a PulseAudio server alone (PipeWire's serves that too), whose library says
// nothing when it is not there, unless the player asked for a driver by name.
void StartOpening(bool first) {
  // A driver the player names in SDL_AUDIODRIVER goes before the hint.
  if (first) {
    QuietAlsa();
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  } else if (!audio.Subsystem) {
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "pulseaudio");
  }
  opening.Done.store(false, std::memory_order_relaxed);
  opening.Device = 0;
  opening.Reason[0] = '\0';
  opening.Thread = std::thread(OpenOnThread);
}

// Takes `device` as the one the cues play on, with an empty voice, and starts it.
void UseDevice(SDL_AudioDeviceID device) {
  audio.Device = device;
  audio.Buffers = 0;
  audio.Cue = Voice{};
  audio.Resting = false;
  audio.Lost = false;
  audio.Missing = false;
  audio.Stalled = false;
  audio.SeenBuffers = 0;
  audio.SeenAt = SDL_GetTicks64();
  if (device != 0) {
    SDL_PauseAudioDevice(device, 0);
  }
}

// Takes what the opening thread found, once it is done: false while it is still at work.
bool FinishOpening() {
  if (!Opening()) {
    return true;
  }
  if (!opening.Done.load(std::memory_order_acquire)) {
    return false;
  }
  opening.Thread.join();
  const bool lookedAgain = audio.Lost || audio.Missing;
  const bool first = !lookedAgain;
  audio.LastTry = SDL_GetTicks64();
  if (opening.Device != 0) {
    UseDevice(opening.Device);
    if (lookedAgain) std::fprintf(stderr, "Pelmar: sound is back\n");
  } else if (first) {
    audio.Missing = true;
    std::fprintf(stderr, "Pelmar: no sound: %s\n", opening.Reason);
  }
  return true;
}

// Waits up to `ms` for the opening thread; whether it is done.
bool AwaitOpening(Uint64 ms) {
  const Uint64 deadline = SDL_GetTicks64() + ms;
  while (!FinishOpening()) {
    if (SDL_GetTicks64() >= deadline) return false;
    SDL_Delay(1);
  }
  return true;
}

// Lets the rest go, as only the thread that took the lock may: closing waits for SDL's audio
// thread, which would otherwise wait on it.
void EndRest() {
  if (audio.Resting) {
    SDL_UnlockAudioDevice(audio.Device);
    audio.Resting = false;
  }
}

void CloseDevice() {
  if (audio.Device == 0) {
    return;
  }
  EndRest();
  SDL_CloseAudioDevice(audio.Device);
  UseDevice(0);
}

// SDL marks a device it can no longer write to (a sound server gone, a headset pulled out) as
// stopped; its thread then goes on calling back into the void. The device is closed and
// another looked for.
void DropLostDevice(Uint64 now) {
  CloseDevice();
  audio.Lost = true;
  audio.LastTry = now;
  std::fprintf(stderr, "Pelmar: sound lost: the audio device went away\n");
}

void LookForDevice(Uint64 now) {
  if (now - audio.LastTry < ReopenEveryMs) {
    return;
  }
  audio.LastTry = now;
  StartOpening(false);
}

// A device whose thread has stopped asking for samples (a sound server that hangs) cannot be
// closed: closing waits for that thread, and so would the game. Opening another would hang the
// same way on the server. It is left as it is, and it goes on by itself once the server does.
void WatchForStall(Uint64 now) {
  const Uint64 buffers = audio.Buffers.load(std::memory_order_relaxed);
  if (buffers != audio.SeenBuffers) {
    audio.SeenBuffers = buffers;
    audio.SeenAt = now;
    if (audio.Stalled) {
      audio.Stalled = false;
      std::fprintf(stderr, "Pelmar: sound is back\n");
    }
  } else if (!audio.Stalled && now - audio.SeenAt > StallMs) {
    audio.Stalled = true;
    std::fprintf(stderr, "Pelmar: sound lost: the audio device stopped taking samples\n");
  }
}

// A device of ALSA's own underruns when its thread is held, and alsa-lib says so on stderr at
// the next cue; sound servers and SDL's disk and dummy drivers do not mind.
bool MayRest() {
  const char* driver = SDL_GetCurrentAudioDriver();
  return driver == nullptr || std::strcmp(driver, "alsa") != 0;
}

// Holds the audio thread once the voice has played out and the silence after it has gone out
// too; Start lets it go again. The thread then waits on the lock at its next buffer and the
// driver underruns on silence, which a sound server does not mind.
void RestWhenQuiet() {
  SDL_LockAudioDevice(audio.Device);
  const Voice& cue = audio.Cue;
  const bool quiet =
      cue.Played == cue.Pcm.size() && cue.LastBuffer != 0 &&
      audio.Buffers.load(std::memory_order_relaxed) >= cue.LastBuffer + RestAfterBuffers;
  if (quiet) {
    audio.Resting = true;
  } else {
    SDL_UnlockAudioDevice(audio.Device);
  }
}

// Closes the device and SDL's audio on a thread of its own; whether that was done within
// CloseWaitMs. Else the thread is left to it: it waits on a hung sound server, which must not
// hold the end of the game.
bool CloseWithin() {
  const SDL_AudioDeviceID device = audio.Device;
  const bool subsystem = audio.Subsystem;
  // The voice stays as it is until the device is closed: its thread reads it to the last.
  audio.Device = 0;
  audio.Subsystem = false;
  auto done = std::make_shared<std::atomic<bool>>(false);
  std::thread closing([device, subsystem, done] {
    if (device != 0) SDL_CloseAudioDevice(device);
    if (subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    SDL_TLSCleanup();  // as on the opening thread
    done->store(true, std::memory_order_release);
  });
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(CloseWaitMs);
  while (!done->load(std::memory_order_acquire) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  const bool closed = done->load(std::memory_order_acquire);
  if (closed) {
    closing.join();
    UseDevice(0);
  } else {
    closing.detach();
  }
  return closed;
}

}  // namespace

void OpenAudioDevice() {
  if (audio.Device != 0 || Opening()) {
    return;
  }
  audio.FirstCueWaited = false;
  audio.Lost = false;
  audio.Missing = false;
  StartOpening(true);
}

bool CloseAudioDevice() {
  if (!AwaitOpening(CloseWaitMs)) {
    // Still waiting on a sound server: it is left to that, and SDL's audio with it.
    opening.Thread.detach();
    return false;
  }
  audio.Lost = false;
  audio.Missing = false;
  EndRest();
  return CloseWithin();
}

void TendAudioDevice() {
  if (!FinishOpening()) {
    return;
  }
  const Uint64 now = SDL_GetTicks64();
  if (audio.Device == 0) {
    if (audio.Lost || audio.Missing) {
      LookForDevice(now);
    }
    return;
  }
  if (SDL_GetAudioDeviceStatus(audio.Device) == SDL_AUDIO_STOPPED) {
    DropLostDevice(now);
    return;
  }
  if (!audio.Resting) {
    WatchForStall(now);
    if (MayRest()) RestWhenQuiet();
  }
}

bool PlaySound(const char* name, unsigned flags) {
  // The device opened at start may not be there yet; the first cue gives it a moment.
  if (Opening() && !audio.FirstCueWaited && !audio.Lost && !audio.Missing) {
    audio.FirstCueWaited = true;
    AwaitOpening(FirstCueWaitMs);
  } else {
    FinishOpening();
  }
  if (audio.Device == 0) {
    return false;
  }
  std::optional<Samples> cue = LoadCue(SoundFilePath(name));
  const bool found = cue.has_value();
  Start(found ? std::move(*cue) : StandIn());
  if ((flags & SND_ASYNC) == 0) {
    WaitUntilPlayedOut();
  }
  return found;
}
