#!/usr/bin/env python3
"""Draws the page's icon (a ball over a row of numbered-block colours on the game's night blue) at
the sizes given, as PNG files, with nothing but the standard library."""
import struct
import sys
import zlib

BACKGROUND = (0x1B, 0x2A, 0x5C)
BLOCKS = [(0xF2, 0x6B, 0x5B), (0xF7, 0xB7, 0x34), (0x4C, 0xC3, 0x8A), (0x4A, 0x9B, 0xF0)]

def pixel(x, y):
    # a ball in the upper middle
    if (x - 0.5) ** 2 + (y - 0.36) ** 2 < 0.13 ** 2:
        return (0xFF, 0xFF, 0xFF)
    # four blocks in a row below it
    if 0.62 < y < 0.80:
        for i, colour in enumerate(BLOCKS):
            left = 0.12 + i * 0.195
            if left < x < left + 0.17:
                return colour
    return BACKGROUND

def png(size):
    rows = bytearray()
    for j in range(size):
        rows.append(0)
        for i in range(size):
            rows.extend(pixel((i + 0.5) / size, (j + 0.5) / size))
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))

if __name__ == "__main__":
    folder = sys.argv[1]
    for size in (192, 512):
        with open(f"{folder}/icon-{size}.png", "wb") as out:
            out.write(png(size))
