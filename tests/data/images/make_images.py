#!/usr/bin/env python3
"""Regenerates the picture fixtures of the picture-size tests.

ImageMagick's convert draws the base pictures; the byte-level variants
(APP segments, fill bytes, GIF block layouts) are then written here, so every
file stays a valid picture that ordinary decoders read.
Run from any folder: python3 make_images.py
"""
import os
import struct
import subprocess
import tempfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def convert(*args):
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "out" + os.path.splitext(args[-1])[1])
        subprocess.run(["convert", *args[:-1], out], check=True)
        with open(out, "rb") as f:
            return f.read()


def write(name, data):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)


# --- JPEG ---------------------------------------------------------------

def jpeg_segments(data):
    """Splits a JPEG into SOI, the marker segments before SOS, and the rest."""
    assert data[:2] == b"\xff\xd8"
    pos, segs = 2, []
    while True:
        assert data[pos] == 0xFF
        code = data[pos + 1]
        if code == 0xDA:
            return segs, data[pos:]
        length = struct.unpack(">H", data[pos + 2:pos + 4])[0]
        segs.append(data[pos:pos + 2 + length])
        pos += 2 + length


def segment(code, payload):
    return bytes([0xFF, code]) + struct.pack(">H", len(payload) + 2) + payload


XMP = (b"http://ns.adobe.com/xap/1.0/\x00"
       b"<x:xmpmeta xmlns:x='adobe:ns:meta/'><x:note>fixture</x:note></x:xmpmeta>")


def with_app_segments(data):
    """Adds an APP1 (XMP) and an APP13 segment after the JFIF APP0."""
    segs, rest = jpeg_segments(data)
    app0 = [s for s in segs if s[1] == 0xE0]
    others = [s for s in segs if s[1] != 0xE0]
    extra = [segment(0xE1, XMP), segment(0xED, b"Photoshop 3.0\x00" + b"\x00" * 12)]
    return b"\xff\xd8" + b"".join(app0 + extra + others) + rest


def with_fill_bytes(data):
    """Puts 0xFF fill bytes before the DQT and the start-of-frame markers."""
    segs, rest = jpeg_segments(data)
    out = b"\xff\xd8"
    for s in segs:
        if s[1] in (0xDB, 0xC0):
            out += b"\xff\xff\xff"
        out += s
    return out + rest


base = convert("-size", "300x21", "gradient:red-blue", "-quality", "80", "x.jpg")
write("baseline.jpg", with_app_segments(base))
write("fill.jpg", with_fill_bytes(convert("-size", "37x23", "gradient:white-green", "x.jpg")))
prog = convert("-size", "45x310", "gradient:yellow-black", "-interlace", "JPEG", "x.jpg")
write("progressive.jpg", with_app_segments(prog))

# --- PNG ----------------------------------------------------------------

write("small.png", convert("-size", "53x19", "gradient:red-white", "x.png"))


def png_chunk(kind, data):
    return (struct.pack(">I", len(data)) + kind + data
            + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))


def white_bilevel_png(width, height):
    """A 1-bit grey PNG written directly (ImageMagick refuses very wide ones)."""
    row = b"\x00" + b"\xff" * ((width + 7) // 8)  # filter 0, all pixels white
    ihdr = struct.pack(">IIBBBBB", width, height, 1, 0, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", ihdr)
            + png_chunk(b"IDAT", zlib.compress(row * height, 9)) + png_chunk(b"IEND", b""))


write("wide.png", white_bilevel_png(70000, 10))

# --- GIF ----------------------------------------------------------------


def gif_parts(data):
    """Header, logical screen, global colour table and the blocks of a GIF."""
    assert data[:3] == b"GIF"
    flags = data[10]
    gct_len = 3 * (1 << ((flags & 7) + 1)) if flags & 0x80 else 0
    gct = data[13:13 + gct_len]
    pos, blocks = 13 + gct_len, []
    while data[pos] != 0x3B:
        start = pos
        if data[pos] == 0x21:
            pos += 2
        else:
            assert data[pos] == 0x2C
            iflags = data[pos + 9]
            pos += 10
            if iflags & 0x80:
                pos += 3 * (1 << ((iflags & 7) + 1))
            pos += 1  # LZW minimum code size
        while data[pos] != 0:
            pos += 1 + data[pos]
        pos += 1
        blocks.append(data[start:pos])
    return data[:13], gct, blocks


def sub_blocks(payload):
    out = b""
    for i in range(0, len(payload), 255):
        chunk = payload[i:i + 255]
        out += bytes([len(chunk)]) + chunk
    return out + b"\x00"


def gif87a_without_global_table():
    head, gct, blocks = gif_parts(convert("-size", "21x13", "gradient:blue-white",
                                          "-colors", "8", "x.gif"))
    image = [b for b in blocks if b[0] == 0x2C][0]
    assert image[9] & 0x80 == 0
    # The global table moves into the image as its local colour table.
    local_flags = 0x80 | (head[10] & 7)
    image = image[:9] + bytes([local_flags]) + gct + image[10:]
    screen = bytearray(head)
    screen[0:6] = b"GIF87a"
    screen[10] = head[10] & 0x70  # colour resolution only
    return bytes(screen) + image + b";"


def gif_with_comma_in_extensions():
    head, gct, blocks = gif_parts(convert("-size", "300x200", "xc:orange", "x.gif"))
    images = [b for b in blocks if b[0] == 0x2C]
    # A graphic control extension with a delay of 0x2C hundredths, and a
    # comment whose text holds commas followed by digits.
    gce = b"\x21\xf9\x04\x00\x2c\x00\x00\x00"
    comment = b"\x21\xfe" + sub_blocks(b"size, 1234567890, made for the picture-size tests")
    return head + gct + gce + comment + images[0] + b";"


def gif_screen_larger_than_image():
    head, gct, blocks = gif_parts(convert("-size", "20x10", "xc:navy", "x.gif"))
    image = bytearray([b for b in blocks if b[0] == 0x2C][0])
    image[1:5] = struct.pack("<HH", 5, 7)  # left, top
    screen = bytearray(head)
    screen[6:10] = struct.pack("<HH", 64, 48)
    return bytes(screen) + gct + bytes(image) + b";"


write("nogct87a.gif", gif87a_without_global_table())
write("comma_ext.gif", gif_with_comma_in_extensions())
write("screen_larger.gif", gif_screen_larger_than_image())


# --- animated GIF (written by hand: two frames, red then blue) -----------


def lzw_codes(pixels, min_size):
    """The GIF LZW compression of pixels, as bytes."""
    clear, end = 1 << min_size, (1 << min_size) + 1
    table = {bytes([i]): i for i in range(clear)}
    size, next_code = min_size + 1, end + 1
    out, acc, bits = bytearray(), 0, 0

    def emit(code):
        nonlocal acc, bits
        acc |= code << bits
        bits += size
        while bits >= 8:
            out.append(acc & 0xFF)
            acc >>= 8
            bits -= 8

    emit(clear)
    run = b""
    for p in pixels:
        grown = run + bytes([p])
        if grown in table:
            run = grown
            continue
        emit(table[run])
        if next_code < 4096:
            table[grown] = next_code
            next_code += 1
            if next_code > (1 << size) and size < 12:
                size += 1
        run = bytes([p])
    emit(table[run])
    emit(end)
    if bits:
        out.append(acc & 0xFF)
    return bytes(out)


def animated_gif(width, height, colours):
    palette = b"".join(bytes(c) for c in colours) + b"\x00" * 3 * (4 - len(colours))
    data = b"GIF89a" + struct.pack("<HHBBB", width, height, 0x81, 0, 0) + palette
    data += b"\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00"  # loop for ever
    for index in range(len(colours)):
        data += b"\x21\xF9\x04\x00" + struct.pack("<H", 10) + b"\x00\x00"  # 0.1 s a frame
        data += b"\x2C" + struct.pack("<HHHHB", 0, 0, width, height, 0)
        data += b"\x02" + sub_blocks(lzw_codes([index] * (width * height), 2))
    return data + b"\x3B"


write("anim.gif", animated_gif(420, 60, [(255, 0, 0), (0, 0, 255)]))
