#!/usr/bin/env python3
"""Makes the timer's sound cues from code: python3 assets/make_sounds.py

Writes 16-bit mono 44.1 kHz wave files beside this script. The noise is seeded, so every run
writes the same bytes.
"""
import math
import os
import random
import struct
import wave

RATE = 44100
HERE = os.path.dirname(os.path.abspath(__file__))


def seconds(n):
    return int(round(n * RATE))


def silence(duration):
    return [0.0] * seconds(duration)


def mix_into(target, sound, at):
    start = seconds(at)
    need = start + len(sound)
    if len(target) < need:
        target.extend([0.0] * (need - len(target)))
    for i, v in enumerate(sound):
        target[start + i] += v


def one_pole_low(signal, cutoff):
    a = math.exp(-2 * math.pi * cutoff / RATE)
    out, y = [], 0.0
    for x in signal:
        y = (1 - a) * x + a * y
        out.append(y)
    return out


def resonator(signal, freq, decay):
    """A two-pole resonance: the ring of a small metal or wooden body."""
    r = math.exp(-1 / (decay * RATE))
    c = 2 * r * math.cos(2 * math.pi * freq / RATE)
    out, y1, y2 = [], 0.0, 0.0
    for x in signal:
        y = x + c * y1 - r * r * y2
        out.append(y)
        y1, y2 = y, y1
    return out


def normalise(signal, peak):
    top = max(abs(v) for v in signal) or 1.0
    return [v * peak / top for v in signal]


def fade_out(signal, duration):
    n = min(len(signal), seconds(duration))
    for i in range(n):
        signal[len(signal) - n + i] *= 0.5 * (1 + math.cos(math.pi * i / n))
    return signal


def write(name, signal):
    frames = b"".join(
        struct.pack("<h", max(-32767, min(32767, int(round(v * 32767))))) for v in signal)
    with wave.open(os.path.join(HERE, name), "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(frames)


def tick(rng, freq):
    """One click of a stopwatch's escapement: a short impulse ringing two small resonances."""
    n = seconds(0.03)
    burst = [rng.uniform(-1, 1) * math.exp(-i / seconds(0.0008)) for i in range(n)]
    ring = [a + 0.6 * b for a, b in
            zip(resonator(burst, freq, 0.004), resonator(burst, freq * 1.7, 0.002))]
    return normalise(ring, 1.0)


def stopwatch(rng):
    # Five beats a second for three seconds, tick and tock a little apart in pitch.
    out = silence(3.0)
    for beat in range(15):
        click = tick(rng, 3400 if beat % 2 == 0 else 3000)
        mix_into(out, [v * (0.7 if beat % 2 == 0 else 0.55) for v in click], beat * 0.2)
    return normalise(out[:seconds(3.0)], 0.7)


def pistol(rng):
    # The crack is at full level from the very first sample: the race starts on it.
    n = seconds(1.2)
    noise = [rng.uniform(-1, 1) for _ in range(n)]
    crack = [v * math.exp(-i / seconds(0.012)) for i, v in enumerate(noise)]
    body = one_pole_low([v * math.exp(-i / seconds(0.06)) for i, v in enumerate(noise)], 900)
    tail = one_pole_low(
        [rng.uniform(-1, 1) * math.exp(-i / seconds(0.25)) for i in range(n)], 1500)
    out = [c + 3.0 * b + 0.25 * t for c, b, t in zip(crack, body, tail)]
    out = normalise(out, 0.95)
    return fade_out(out, 0.2)


def buzzer_note(freq, duration):
    n = seconds(duration)
    attack = seconds(0.005)
    out = []
    for i in range(n):
        t = i / RATE
        # A square-ish wave with a beating second tone: hard to mistake for the shot.
        v = math.tanh(4 * math.sin(2 * math.pi * freq * t)) + \
            0.6 * math.tanh(4 * math.sin(2 * math.pi * freq * 1.06 * t))
        env = min(1.0, i / attack, (n - i) / attack)
        out.append(v * env)
    return out


def false_start():
    out = []
    for k in range(3):
        mix_into(out, buzzer_note(330 if k < 2 else 220, 0.22 if k < 2 else 0.45), k * 0.3)
    return normalise(out, 0.8)


def whop():
    # 70 ms: a falling sweep under a smooth envelope, short enough to sound at every reading.
    n = seconds(0.07)
    out, phase = [], 0.0
    for i in range(n):
        x = i / n
        freq = 900 * (250 / 900) ** x
        phase += 2 * math.pi * freq / RATE
        env = math.sin(math.pi * x) ** 1.5
        out.append(env * (math.sin(phase) + 0.3 * math.sin(2 * phase)))
    return normalise(out, 0.8)


def crow_syllable(rng, duration, f_start, f_peak, f_end):
    """One syllable of a rooster's call: a raspy harmonic tone whose pitch rises and falls."""
    n = seconds(duration)
    out, phase = [], 0.0
    rasp = one_pole_low([rng.uniform(-1, 1) for _ in range(n)], 120)
    for i in range(n):
        x = i / n
        if x < 0.3:
            f = f_start + (f_peak - f_start) * (x / 0.3)
        else:
            f = f_peak + (f_end - f_peak) * ((x - 0.3) / 0.7)
        f *= 1 + 0.02 * math.sin(2 * math.pi * 28 * i / RATE)
        phase += 2 * math.pi * f / RATE
        v = sum(math.sin(h * phase) * (0.9 ** h) * (1.4 if h in (2, 3) else 1.0)
                for h in range(1, 9))
        env = min(1.0, x / 0.08) * min(1.0, (1 - x) / 0.15)
        out.append(v * env * (1 + 6 * rasp[i]))
    return out


def rooster(rng):
    # "chic - chi - ri - chìiii": three short syllables and a long one, high and falling.
    out = []
    parts = [(0.00, 0.16, 500, 640, 560), (0.22, 0.14, 560, 700, 620),
             (0.41, 0.14, 600, 760, 680), (0.62, 0.95, 650, 880, 520)]
    for at, duration, a, b, c in parts:
        mix_into(out, crow_syllable(rng, duration, a, b, c), at)
    return fade_out(normalise(out, 0.8), 0.05)


def default_sound():
    # A plain chime: what any name the timer cannot find sounds like.
    n = seconds(0.6)
    out = []
    for i in range(n):
        t = i / RATE
        v = math.sin(2 * math.pi * 880 * t) + 0.35 * math.sin(2 * math.pi * 1760 * t) + \
            0.15 * math.sin(2 * math.pi * 2640 * t)
        out.append(v * math.exp(-t / 0.15) * min(1.0, i / seconds(0.003)))
    return normalise(out, 0.7)


def main():
    rng = random.Random(20031403)
    write("Stopwatch.wav", stopwatch(rng))
    write("pistola3.wav", pistol(rng))
    write("falsa.wav", false_start())
    write("whop.wav", whop())
    write("gallo.wav", rooster(rng))
    write("default.wav", default_sound())


if __name__ == "__main__":
    main()
