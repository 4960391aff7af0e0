#!/usr/bin/env python3
"""Writes the binary new-file templates of data/templates (pictures and a
sound) from nothing but their numbers, so that every byte shipped is our own.
Run from the source folder: python3 tools/make_binary_templates.py"""
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "templates")


def write(folder, name, data):
    path = os.path.join(ROOT, folder, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def spacer_gif():
    """A 1x1 GIF89a whose only pixel is transparent."""
    header = b"GIF89a" + struct.pack("<HHBBB", 1, 1, 0x80, 0, 0)   # global table of 2 colours
    palette = b"\x00\x00\x00\xff\xff\xff"
    control = b"\x21\xf9\x04\x01\x00\x00\x00\x00"                    # colour 0 is transparent
    image = b"\x2c" + struct.pack("<HHHHB", 0, 0, 1, 1, 0)
    # LZW, minimum code size 2: clear (4), index 0, end (5) -> bits 100 000 101.
    data = b"\x02\x02\x44\x01\x00"
    return header + palette + control + image + data + b"\x3b"


def png_chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)


def bullet_png(size=9, rgb=(0x20, 0x30, 0x60)):
    """A round list bullet on a transparent ground, RGBA, edges softened."""
    rows = []
    centre = (size - 1) / 2.0
    radius = size / 2.0
    for y in range(size):
        row = bytearray(b"\x00")   # filter: none
        for x in range(size):
            d = ((x - centre) ** 2 + (y - centre) ** 2) ** 0.5
            cover = max(0.0, min(1.0, radius - d))
            row += bytes(rgb) + bytes([int(round(cover * 255))])
        rows.append(bytes(row))
    ihdr = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", ihdr) +
            png_chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + png_chunk(b"IEND", b""))


def silence_wav(seconds=0.5, rate=8000):
    """Half a second of silence: PCM, 8 bits, mono (silence is 0x80)."""
    samples = b"\x80" * int(seconds * rate)
    fmt = struct.pack("<HHIIHH", 1, 1, rate, rate, 1, 8)
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(samples)) + samples
    return b"RIFF" + struct.pack("<I", len(body)) + body


if __name__ == "__main__":
    write("Image", "Прозрачная точка.gif", spacer_gif())
    write("Image", "Маркер списка.png", bullet_png())
    write("Sound", "Тишина.wav", silence_wav())
