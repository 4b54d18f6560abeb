#!/usr/bin/env python3
"""make-example-logo.py: writes examples/images/logo.png, the letterhead's
logo of examples/1-letter.json: 64 x 64 pixels, 8-bit RGB, a white V on a
dark blue square with a gold bar beneath it. Drawn from plain geometry, so
that every run writes the same bytes."""
import os
import struct
import sys
import zlib

SIZE = 64
BLUE = (0x1F, 0x4E, 0x79)
WHITE = (0xFF, 0xFF, 0xFF)
GOLD = (0xE0, 0xA8, 0x20)


def near_segment(x, y, a, b, width):
    """True when the pixel centre (x, y) lies within width/2 of segment a-b."""
    (ax, ay), (bx, by) = a, b
    px, py = x + 0.5, y + 0.5
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    cx, cy = ax + t * dx, ay + t * dy
    return (px - cx) ** 2 + (py - cy) ** 2 <= (width / 2) ** 2


def pixel(x, y):
    if 14 <= x < 50 and 50 <= y < 55:
        return GOLD
    if near_segment(x, y, (15, 11), (32, 44), 8) or near_segment(x, y, (49, 11), (32, 44), 8):
        return WHITE
    return BLUE


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "examples", "images", "logo.png")
    rows = b"".join(b"\0" + bytes(c for x in range(SIZE) for c in pixel(x, y)) for y in range(SIZE))
    png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 2, 0, 0, 0)) +
           chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))
    with open(out, "wb") as f:
        f.write(png)


if __name__ == "__main__":
    main()
