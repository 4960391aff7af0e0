#!/usr/bin/python3
"""Draws the upload window's cursor and writes it as a Windows cursor file.

usage: make_upload_cursor.py OUT.cur            the shipped cursor (32 x 32, 32 bits)
       make_upload_cursor.py --seeds FOLDER     the same drawing in every stored form
                                                 the reader knows (fuzzing seeds)
The drawing: a white arrow with a black outline (hot spot at its tip) and a
blue box with a white arrow pointing up below it to the right."""
import struct, sys, zlib, os

N = 32
HOT = (1, 1)


def drawing():
    """Rows of (r, g, b, a), top row first."""
    px = [[(0, 0, 0, 0)] * N for _ in range(N)]
    # The pointer: a triangle-like arrow, 1 px outline.
    for y in range(1, 18):
        for x in range(1, 1 + (y * 2 + 1) // 3 + 1):
            inside = x > 1 and x < 1 + (y * 2 + 1) // 3 and y < 17
            px[y][x] = (255, 255, 255, 255) if inside else (0, 0, 0, 255)
    # The box: 14 x 14 at the lower right.
    for y in range(16, 30):
        for x in range(16, 30):
            edge = y in (16, 29) or x in (16, 29)
            px[y][x] = (20, 40, 110, 255) if edge else (40, 90, 200, 255)
    # The up arrow in the box: a head and a shaft.
    for i in range(5):
        for x in range(23 - i, 24 + i):
            px[19 + i][x] = (255, 255, 255, 255)
    for y in range(24, 28):
        for x in range(22, 25):
            px[y][x] = (255, 255, 255, 255)
    return px


def mask_rows(px):
    stride = (N + 31) // 32 * 4
    out = b""
    for row in reversed(px):
        bits = bytearray(stride)
        for x, (_, _, _, a) in enumerate(row):
            if a == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        out += bytes(bits)
    return out


def dib(px, bits):
    """A bitmap as stored in cursor files, with the given bits per pixel."""
    palette = []
    if bits <= 8:
        for row in px:
            for (r, g, b, _) in row:
                if (r, g, b) not in palette:
                    palette.append((r, g, b))
        assert len(palette) <= (1 << bits), (bits, len(palette))
    stride = (N * bits + 31) // 32 * 4
    colour = b""
    for row in reversed(px):
        line = bytearray()
        if bits == 32:
            for (r, g, b, a) in row:
                line += bytes((b, g, r, a))
        elif bits == 24:
            for (r, g, b, _) in row:
                line += bytes((b, g, r))
        else:
            acc, n = 0, 0
            for (r, g, b, _) in row:
                acc = acc << bits | palette.index((r, g, b))
                n += bits
                if n == 8:
                    line.append(acc)
                    acc, n = 0, 0
        line += bytes(stride - len(line))
        colour += bytes(line)
    header = struct.pack("<IiiHHIIiiII", 40, N, 2 * N, 1, bits, 0, 0, 0, 0, len(palette), 0)
    pal = b"".join(bytes((b, g, r, 0)) for (r, g, b) in palette)
    return header + pal + colour + mask_rows(px)


def png(px):
    raw = b"".join(b"\0" + b"".join(bytes(p) for p in row) for row in px)
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", N, N, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def cursor(pictures):
    """pictures: list of (size, picture bytes)."""
    out = struct.pack("<HHH", 0, 2, len(pictures))
    at = 6 + 16 * len(pictures)
    body = b""
    for size, data in pictures:
        out += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, HOT[0], HOT[1], len(data), at)
        at += len(data)
        body += data
    return out + body


def main():
    px = drawing()
    if sys.argv[1] == "--seeds":
        folder = sys.argv[2]
        os.makedirs(folder, exist_ok=True)
        # Two colours are enough for 1 bit when the box is drawn in black and white.
        mono = [[(0, 0, 0, a) if (r, g, b) != (255, 255, 255) else (255, 255, 255, a) for (r, g, b, a) in row]
                for row in px]
        seeds = {"bits1.cur": cursor([(N, dib(mono, 1))]), "bits4.cur": cursor([(N, dib(px, 4))]),
                 "bits8.cur": cursor([(N, dib(px, 8))]), "bits24.cur": cursor([(N, dib(px, 24))]),
                 "png.cur": cursor([(N, png(px))]),
                 "two.cur": cursor([(16, dib(mono, 1)), (N, dib(px, 32))])}
        for name, data in seeds.items():
            open(os.path.join(folder, name), "wb").write(data)
        return
    open(sys.argv[1], "wb").write(cursor([(N, dib(px, 32))]))


main()
