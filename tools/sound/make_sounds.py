#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Synthesises the game's three sound cues into assets/Muzik.

    make_sounds.py [--check] [OUTDIR]

Every sample is computed here (sines, a seeded noise source, envelopes), so running the
script again writes the same bytes. With --check nothing is written: the script compares
what it would write with the files in OUTDIR and exits 1 when any differs.

The files are 16-bit PCM mono at 44100 Hz, the rate the game opens its audio device with,
so they play without resampling.
"""

import array
import io
import math
import pathlib
import random
import sys
import wave

RATE = 44100
REPO = pathlib.Path(__file__).resolve().parents[2]


def frames(seconds):
    return int(round(seconds * RATE))


def fade_edges(samples, attack, release):
    """Linear fades at both ends, so a cue neither starts nor stops with a click."""
    n = len(samples)
    a, r = frames(attack), frames(release)
    for i in range(min(a, n)):
        samples[i] *= i / a
    for i in range(min(r, n)):
        samples[n - 1 - i] *= i / r
    return samples


def normalise(samples, peak):
    top = max(abs(s) for s in samples)
    return [s * peak / top for s in samples]


def lowpass(samples, alpha):
    """One-pole low-pass: alpha near 0 keeps only the rumble, near 1 keeps everything."""
    out, y = [], 0.0
    for s in samples:
        y += alpha * (s - y)
        out.append(y)
    return out


def step_sound():
    """The step: a soft, dull tick of about 45 ms."""
    noise = random.Random(1)
    n = frames(0.045)
    burst = lowpass([noise.uniform(-1, 1) for _ in range(n)], 0.25)
    out = []
    for i in range(n):
        t = i / RATE
        blip = math.sin(2 * math.pi * 620 * t) * math.exp(-t / 0.009)
        rustle = burst[i] * math.exp(-t / 0.004)
        out.append(0.8 * blip + 0.9 * rustle)
    return fade_edges(normalise(out, 0.35), 0.001, 0.008)


def push_sound():
    """The push: a low thud under a rough scrape, about 220 ms."""
    noise = random.Random(2)
    n = frames(0.22)
    grit = lowpass(lowpass([noise.uniform(-1, 1) for _ in range(n)], 0.12), 0.3)
    # The scrape's roughness: its loudness wanders to a new level every 12 ms.
    grain = frames(0.012)
    bumps = [0.5 + noise.random() for _ in range(n // grain + 2)]
    out, phase = [], 0.0
    for i in range(n):
        t = i / RATE
        pitch = 55 + 60 * math.exp(-t / 0.04)
        phase += 2 * math.pi * pitch / RATE
        thud = math.sin(phase) * math.exp(-t / 0.07)
        k, within = divmod(i, grain)
        rough = bumps[k] + (bumps[k + 1] - bumps[k]) * within / grain
        scrape = grit[i] * rough * min(1.0, t / 0.015) * math.exp(-t / 0.08)
        out.append(thud + 1.6 * scrape)
    return fade_edges(normalise(out, 0.7), 0.002, 0.02)


def note(freq, seconds, decay):
    """A mallet-like note: a few harmonics under a fast attack and an exponential decay,
    faded to nothing over its last 30 ms so that its end does not click."""
    out = []
    for i in range(frames(seconds)):
        t = i / RATE
        tone = sum(
            weight * math.sin(2 * math.pi * freq * k * t)
            for k, weight in ((1, 1.0), (2, 0.45), (3, 0.2), (4, 0.08))
        )
        envelope = min(1.0, t / 0.004, (seconds - t) / 0.03) * math.exp(-t / decay)
        out.append(tone * envelope)
    return out


def level_sound():
    """The next level: a rising run of four notes and a held major chord, 1.5 s."""
    total = [0.0] * frames(1.5)

    def add(samples, start):
        begin = frames(start)
        for i, s in enumerate(samples[: len(total) - begin]):
            total[begin + i] += s

    g4, c5, e5, g5, c6 = 392.00, 523.25, 659.26, 783.99, 1046.50
    for k, freq in enumerate((g4, c5, e5, g5)):
        add(note(freq, 0.3, 0.12), 0.12 * k)
    for freq, weight in ((c6, 1.0), (g5, 0.6), (e5, 0.5)):
        add([weight * s for s in note(freq, 1.02, 0.32)], 0.48)
    return fade_edges(normalise(total, 0.6), 0.001, 0.06)


SOUNDS = {
    "hod.wav": step_sound,
    "sunduk.wav": push_sound,
    "newur.wav": level_sound,
}


def wav_bytes(samples):
    pcm = array.array("h", (max(-32767, min(32767, round(s * 32767))) for s in samples))
    if sys.byteorder == "big":
        pcm.byteswap()
    buffer = io.BytesIO()
    with wave.open(buffer, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(pcm.tobytes())
    return buffer.getvalue()


def main(argv):
    check = "--check" in argv
    rest = [a for a in argv if a != "--check"]
    outdir = pathlib.Path(rest[0]) if rest else REPO / "assets" / "Muzik"
    stale = []
    for name, make in SOUNDS.items():
        data = wav_bytes(make())
        path = outdir / name
        if check:
            if not path.exists() or path.read_bytes() != data:
                stale.append(name)
        else:
            outdir.mkdir(parents=True, exist_ok=True)
            path.write_bytes(data)
        ms = (len(data) - 44) * 1000 // (2 * RATE)
        print(f"{name}: {ms} ms, {len(data)} bytes")
    if stale:
        print("differs from the generator: " + ", ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
