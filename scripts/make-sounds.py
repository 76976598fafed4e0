#!/usr/bin/env python3
"""Generates the two short feedback sounds shipped with Vantor.

PasteTok: a soft, short wooden "tok" (a damped sine sweep with a quick attack).
DropTok:  the same character, a little lower and rounder.
Run it to regenerate data/sounds/*.wav; the output is deterministic.
"""
import math
import os
import struct
import wave

RATE = 44100


def tok(path, start_hz, end_hz, length_s, decay, volume):
    frames = int(RATE * length_s)
    samples = []
    phase = 0.0
    for i in range(frames):
        t = i / RATE
        # Exponential sweep down gives the "knock"; a 2 ms attack avoids a click.
        freq = end_hz + (start_hz - end_hz) * math.exp(-t * 60.0)
        phase += 2.0 * math.pi * freq / RATE
        envelope = min(1.0, t / 0.002) * math.exp(-t * decay)
        body = math.sin(phase) + 0.25 * math.sin(2.0 * phase)
        samples.append(int(max(-1.0, min(1.0, volume * envelope * body / 1.25)) * 32767))
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(struct.pack("<%dh" % len(samples), *samples))


if __name__ == "__main__":
    here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "sounds")
    os.makedirs(here, exist_ok=True)
    tok(os.path.join(here, "PasteTok.wav"), 1400.0, 900.0, 0.09, 55.0, 0.5)
    tok(os.path.join(here, "DropTok.wav"), 900.0, 520.0, 0.12, 40.0, 0.5)
