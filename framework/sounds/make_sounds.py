#!/usr/bin/env python3
"""Writes the program's built-in sounds as small WAV files (8 kHz, 8-bit mono).

Run once from this folder; the output is kept in the repository and compiled into the
program as Qt resources. Each sound is a short sequence of (frequency Hz, milliseconds)
tones with a soft fade at both ends of every tone so that nothing clicks.
"""
import math
import struct

RATE = 8000

SOUNDS = {
    "DIALOG": [(880, 90), (660, 120)],
    "INFO": [(988, 120)],
    "INTRO": [(523, 70), (659, 70), (784, 110)],
    "MSG": [(784, 100)],
    "NOTIFY": [(1047, 60), (1319, 80)],
    "REMINDER": [(880, 70), (0, 50), (880, 70)],
    "RINGIN": [(1200, 60), (900, 60), (1200, 60)],
    "WARN": [(440, 100), (0, 40), (440, 140)],
}


def samples(tones):
    out = bytearray()
    for freq, ms in tones:
        count = RATE * ms // 1000
        fade = max(1, count // 8)
        for i in range(count):
            envelope = min(1.0, i / fade, (count - 1 - i) / fade)
            value = math.sin(2 * math.pi * freq * i / RATE) * envelope * 0.6 if freq else 0.0
            out.append(int(128 + 127 * value))
    return bytes(out)


def wave(data):
    header = b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVE"
    fmt = b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, RATE, RATE, 1, 8)
    return header + fmt + b"data" + struct.pack("<I", len(data)) + data


for name, tones in SOUNDS.items():
    with open(f"{name}.wav", "wb") as f:
        f.write(wave(samples(tones)))
