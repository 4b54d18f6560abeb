#!/usr/bin/env python3
"""Writes the images of the vector corpus jobs (tests/e2e/vec-*.json) into
this folder: BMPs of 1, 4 and 8 bits (plain and run-length coded), of 16 and
32 bits with bit fields, 24 bits, a PNG with an alpha channel and a JPEG
photo (through ImageMagick's convert). Every pixel comes from a formula, so
running it again gives the same files (the JPEG as the local libjpeg
codes it)."""
import math
import os
import struct
import subprocess
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def photo(x, y, w, h):
    """A landscape-like picture: sky, hills, a sun, a few hard edges."""
    fx, fy = x / w, y / h
    hill = 0.55 + 0.08 * math.sin(fx * 7.0) + 0.05 * math.sin(fx * 17.0 + 1.0)
    if fy < hill:
        r, g, b = 90 + 120 * fy, 150 + 80 * fy, 235
        dx, dy = fx - 0.72, fy - 0.22
        if dx * dx + dy * dy < 0.012:
            r, g, b = 255, 215, 60
    else:
        shade = 0.6 + 0.4 * math.sin(fx * 40.0 + fy * 25.0)
        r, g, b = 40 + 50 * shade, 110 + 70 * shade, 40 + 20 * shade
    if 0.1 < fx < 0.25 and 0.45 < fy < 0.8:  # a house
        r, g, b = (180, 40, 30) if fy < 0.55 else (235, 225, 200)
    return int(r) & 255, int(g) & 255, int(b) & 255


def rows_bottom_up(h):
    return range(h - 1, -1, -1)


def bmp(name, w, h, bits, pixel_bytes_of_row, palette=b"", compression=0, masks=None, header=40):
    """Writes a BMP: header 40 (or 108/124 with masks in it), optional masks
    after a 40-byte header (BI_BITFIELDS), palette, then the pixel data."""
    data = b"".join(pixel_bytes_of_row(y) for y in rows_bottom_up(h)) if compression in (0, 3) else pixel_bytes_of_row(None)
    extra = b""
    if masks and header == 40:
        extra = b"".join(struct.pack("<I", m) for m in masks)
    if header == 40:
        info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, bits, compression, len(data), 2835, 2835,
                           len(palette) // 4, 0)
    else:
        m = list(masks) + [0] * (4 - len(masks))
        info = struct.pack("<IiiHHIIiiII", header, w, h, 1, bits, compression, len(data), 2835, 2835,
                           len(palette) // 4, 0)
        info += struct.pack("<IIII", *m) + struct.pack("<I", 0x73524742) + b"\0" * 36 + b"\0" * 12
        if header == 124:
            info += struct.pack("<IIII", 4, 0, 0, 0)
    offset = 14 + len(info) + len(extra) + len(palette)
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(b"BM" + struct.pack("<IHHI", offset + len(data), 0, 0, offset) + info + extra + palette + data)


def pad(row):
    return row + b"\0" * (-len(row) % 4)


def palette_of(colours):
    return b"".join(struct.pack("BBBB", b, g, r, 0) for r, g, b in colours)


def main():
    # 24 bits: the photo, small, to be stretched up.
    w, h = 96, 72
    bmp("photo-24.bmp", w, h, 24,
        lambda y: pad(b"".join(bytes(photo(x, y, w, h)[::-1]) for x in range(w))))

    # 1 bit: a logo-like mark in dark blue on cream.
    w, h = 64, 40
    def mark(x, y):
        return ((x // 8 + y // 8) % 2 == 0 and 8 < x < 56) or (abs(x - 32) + abs(y - 20) < 10)
    def row1(y):
        out = bytearray((w + 7) // 8)
        for x in range(w):
            if mark(x, y):
                out[x // 8] |= 0x80 >> (x % 8)
        return pad(bytes(out))
    bmp("mark-1.bmp", w, h, 1, row1, palette_of([(250, 244, 220), (20, 40, 110)]))

    # 4 bits, a 16-colour chart swatch, plain and RLE4.
    w, h = 48, 32
    sixteen = [(i * 17, 255 - i * 15, (i * 67) % 256) for i in range(16)]
    def index4(x, y):
        return (x // 6 + (y // 8) * 3) % 16
    bmp("swatch-4.bmp", w, h, 4,
        lambda y: pad(bytes((index4(2 * i, y) << 4) | index4(2 * i + 1, y) for i in range(w // 2))),
        palette_of(sixteen))
    def rle4(_):
        out = bytearray()
        for y in rows_bottom_up(h):
            x = 0
            while x < w:
                v = index4(x, y)
                n = 1
                while x + n < w and n < 254 and index4(x + n, y) == v:
                    n += 1
                out += bytes([n, (v << 4) | v])
                x += n
            out += b"\0\0"
        out += b"\0\1"
        return bytes(out)
    bmp("swatch-rle4.bmp", w, h, 4, rle4, palette_of(sixteen), compression=2)

    # 8 bits: a 256-grey-and-colour ramp, plain and RLE8 (with literal runs).
    w, h = 64, 48
    ramp = [(i, (i * 3) % 256, 255 - i) for i in range(256)]
    def index8(x, y):
        return (x * 4 + (y // 6) * 32) % 256 if y < 24 else (x // 4) * 16 % 256
    bmp("ramp-8.bmp", w, h, 8, lambda y: pad(bytes(index8(x, y) for x in range(w))), palette_of(ramp))
    def rle8(_):
        out = bytearray()
        for y in rows_bottom_up(h):
            row = [index8(x, y) for x in range(w)]
            x = 0
            while x < w:
                n = 1
                while x + n < w and n < 255 and row[x + n] == row[x]:
                    n += 1
                if n >= 3:
                    out += bytes([n, row[x]])
                    x += n
                    continue
                # a literal run up to the next run of three
                start = x
                while x < w and x - start < 255 and not (x + 2 < w and row[x] == row[x + 1] == row[x + 2]):
                    x += 1
                count = x - start
                if count < 3:
                    for v in row[start:x]:
                        out += bytes([1, v])
                else:
                    out += bytes([0, count]) + bytes(row[start:x]) + (b"\0" if count % 2 else b"")
            out += b"\0\0"
        out += b"\0\1"
        return bytes(out)
    bmp("ramp-rle8.bmp", w, h, 8, rle8, palette_of(ramp), compression=1)

    # 16 bits 5-6-5 with bit fields, and 5-5-5 plain.
    w, h = 64, 48
    def p565(x, y):
        r, g, b = photo(x, y, w, h)
        return struct.pack("<H", ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3))
    bmp("photo-565.bmp", w, h, 16, lambda y: pad(b"".join(p565(x, y) for x in range(w))),
        compression=3, masks=(0xF800, 0x07E0, 0x001F))
    def p555(x, y):
        r, g, b = photo(x, y, w, h)
        return struct.pack("<H", ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3))
    bmp("photo-555.bmp", w, h, 16, lambda y: pad(b"".join(p555(x, y) for x in range(w))))

    # 32 bits with bit fields and alpha (a 124-byte header): a round badge
    # whose edge fades out.
    w, h = 48, 48
    def badge(x, y):
        d = math.hypot(x - 23.5, y - 23.5) / 24.0
        a = 255 if d < 0.7 else max(0, int(255 * (1 - d) / 0.3))
        r, g, b = (200, 30, 60) if (x + y) // 6 % 2 else (250, 200, 40)
        return struct.pack("<BBBB", b, g, r, a)
    bmp("badge-32.bmp", w, h, 32, lambda y: b"".join(badge(x, y) for x in range(w)),
        compression=3, masks=(0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000), header=124)

    # PNG with alpha: a translucent panel with a soft edge and a hole.
    w, h = 80, 60
    raw = bytearray()
    for y in range(h):
        raw.append(0)
        for x in range(w):
            edge = min(x, y, w - 1 - x, h - 1 - y)
            a = min(255, 60 + edge * 25)
            if math.hypot(x - 55, y - 30) < 10:
                a = 0
            raw += bytes([30 + x * 2, 90, 200 - y * 2, a])
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)) +
           chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))
    with open(os.path.join(HERE, "panel-alpha.png"), "wb") as f:
        f.write(png)

    # JPEG: the photo at 240 x 160, to be stretched down and up.
    w, h = 240, 160
    ppm = os.path.join(HERE, "photo.ppm")
    with open(ppm, "wb") as f:
        f.write(b"P6 %d %d 255\n" % (w, h))
        for y in range(h):
            f.write(b"".join(bytes(photo(x, y, w, h)) for x in range(w)))
    subprocess.run(["convert", ppm, "-quality", "85", "-sampling-factor", "2x2", os.path.join(HERE, "photo.jpg")],
                   check=True)
    os.remove(ppm)


if __name__ == "__main__":
    main()
