#!/usr/bin/env python3
"""Writes BMP files of every DIB layout from the published format: a 14-byte
file header ("BM", size, 0, offset of the rows), one of the headers
BITMAPCOREHEADER (12), BITMAPINFOHEADER (40, BI_BITFIELDS masks after it),
BITMAPV4HEADER (108) or BITMAPV5HEADER (124), a colour table and the rows,
each padded to 4 bytes, bottom-up unless the height is negative.

Usage: make-bmp-fixtures.py OUTDIR. File names say what each holds."""
import os
import struct
import sys


def colour(x, y):
    return ((x * 40 + 20) % 256, (y * 50 + 10) % 256, ((x + y) * 25) % 256)


def palette(n):
    return [((i * 67) % 256, (i * 151 + 30) % 256, (255 - i * 23) % 256) for i in range(n)]


def pad(row):
    return row + b"\0" * ((4 - len(row) % 4) % 4)


def info_header(width, height, bits, compression=0, size_image=0, clr_used=0, size=40, masks=(0, 0, 0, 0)):
    h = struct.pack("<IiiHHIIiiII", size, width, height, 1, bits, compression, size_image, 2835, 2835,
                    clr_used, 0)
    if size >= 52:
        h += struct.pack("<III", *masks[:3])
    if size >= 56:
        h += struct.pack("<I", masks[3])
    if size > len(h):
        # V4/V5: colour space "sRGB", endpoints, gamma, then V5's intent,
        # profile data, profile size and a reserved word, all 0.
        rest = struct.pack("<I", 0x73524742) if size >= 60 else b""
        h += rest + b"\0" * (size - len(h) - len(rest))
    return h


def write(path, header, table, rows):
    pixels = b"".join(rows)
    offset = 14 + len(header) + len(table)
    data = b"BM" + struct.pack("<IHHI", offset + len(pixels), 0, 0, offset) + header + table + pixels
    with open(path, "wb") as f:
        f.write(data)


def quads(entries):
    return b"".join(struct.pack("BBBB", b, g, r, 0) for (r, g, b) in entries)


def indexed(out, name, bits, width, height, used, clr_used_field):
    """1, 4 or 8 bits; pixel (x, y) has index (x + 2y) mod used."""
    pal = palette(used)
    rows = []
    for y in reversed(range(height)):
        acc, n, row = 0, 0, b""
        for x in range(width):
            acc = (acc << bits) | ((x + 2 * y) % used)
            n += bits
            if n == 8:
                row += bytes([acc]); acc, n = 0, 0
        if n:
            row += bytes([acc << (8 - n)])
        rows.append(pad(row))
    table = quads(pal) + (b"" if clr_used_field else b"")
    write(os.path.join(out, name), info_header(width, height, bits, clr_used=clr_used_field), table, rows)


def rle8(out, name, width, height):
    pal = palette(16)
    data = b""
    for y in reversed(range(height)):
        # An encoded run of 3, an absolute run of the rest (at least 3).
        idx = [(x // 3 + y) % 16 for x in range(width)]
        data += bytes([3, idx[0]])
        rest = [(x * 5 + y) % 16 for x in range(3, width)]
        data += bytes([0, len(rest)]) + bytes(rest) + (b"\0" if len(rest) % 2 else b"")
        data += b"\0\0"
    data = data[:-2] + b"\0\1"
    write(os.path.join(out, name), info_header(width, height, 8, 1, len(data), 16), quads(pal), [data])


def rle4(out, name, width, height):
    pal = palette(16)
    data = b""
    for y in reversed(range(height)):
        # An encoded run of 4 alternating nibbles, then an absolute run.
        data += bytes([4, ((y % 16) << 4) | ((y + 5) % 16)])
        rest = [(x * 3 + y) % 16 for x in range(4, width)]
        packed = bytes(((rest[i] << 4) | (rest[i + 1] if i + 1 < len(rest) else 0)) for i in range(0, len(rest), 2))
        data += bytes([0, len(rest)]) + packed + (b"\0" if len(packed) % 2 else b"")
        data += b"\0\0"
    data += b"\0\1"
    write(os.path.join(out, name), info_header(width, height, 4, 2, len(data), 16), quads(pal), [data])


def rle_refused(out):
    pal = quads(palette(4))
    delta = bytes([2, 1, 0, 2, 1, 0]) + bytes([2, 2, 0, 0, 0, 1])
    write(os.path.join(out, "refused_rle8_delta.bmp"), info_header(2, 2, 8, 1, len(delta), 4), pal, [delta])
    plain = bytes([2, 1, 0, 0, 2, 3, 0, 1])
    write(os.path.join(out, "refused_rle8_topdown.bmp"), info_header(2, -2, 8, 1, len(plain), 4), pal, [plain])


def packed16(out, name, width, height, masks, size=40, compression=0):
    rm, gm, bm, am = masks
    def put(v, m):
        shift = (m & -m).bit_length() - 1
        top = m >> shift
        return (round(v * top / 255) << shift) & m
    rows = []
    for y in reversed(range(height)):
        row = b""
        for x in range(width):
            r, g, b = colour(x, y)
            row += struct.pack("<H", put(r, rm) | put(g, gm) | put(b, bm))
        rows.append(pad(row))
    header = info_header(width, height, 16, compression, size=size, masks=masks)
    after = struct.pack("<III", rm, gm, bm) if compression == 3 and size < 52 else b""
    write(os.path.join(out, name), header + after, b"", rows)


def rgb24(out, name, width, height, top_down):
    order = range(height) if top_down else reversed(range(height))
    rows = [pad(b"".join(bytes(reversed(colour(x, y))) for x in range(width))) for y in order]
    write(os.path.join(out, name), info_header(width, -height if top_down else height, 24), b"", rows)


def rgb32(out, name, width, height, alpha, size=40, compression=0):
    rows = []
    for y in reversed(range(height)):
        row = b""
        for x in range(width):
            r, g, b = colour(x, y)
            a = alpha(x, y)
            row += bytes([b, g, r, a])
        rows.append(row)
    masks = (0xFF0000, 0xFF00, 0xFF, 0xFF000000)
    write(os.path.join(out, name), info_header(width, height, 32, compression, size=size, masks=masks), b"", rows)


def core(out, name, bits, width, height):
    header = struct.pack("<IHHHH", 12, width, height, 1, bits)
    if bits == 8:
        pal = palette(256)
        table = b"".join(struct.pack("BBB", b, g, r) for (r, g, b) in pal)
        rows = [pad(bytes((x * 7 + y * 3) % 256 for x in range(width))) for y in reversed(range(height))]
    else:
        table = b""
        rows = [pad(b"".join(bytes(reversed(colour(x, y))) for x in range(width))) for y in reversed(range(height))]
    write(os.path.join(out, name), header, table, rows)


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    indexed(out, "pal1_full_13x5.bmp", 1, 13, 5, 2, 0)
    indexed(out, "pal4_full_7x5.bmp", 4, 7, 5, 16, 0)
    indexed(out, "pal4_short5_9x3.bmp", 4, 9, 3, 5, 5)
    indexed(out, "pal8_full_5x4.bmp", 8, 5, 4, 256, 0)
    indexed(out, "pal8_short20_7x3.bmp", 8, 7, 3, 20, 20)
    rle8(out, "rle8_9x4.bmp", 9, 4)
    rle4(out, "rle4_11x3.bmp", 11, 3)
    rle_refused(out)
    packed16(out, "rgb555_7x3.bmp", 7, 3, (0x7C00, 0x03E0, 0x001F, 0))
    packed16(out, "rgb565_fields40_7x3.bmp", 7, 3, (0xF800, 0x07E0, 0x001F, 0), 40, 3)
    packed16(out, "rgb565_v5_5x2.bmp", 5, 2, (0xF800, 0x07E0, 0x001F, 0), 124, 3)
    rgb24(out, "rgb24_bottomup_5x3.bmp", 5, 3, False)
    rgb24(out, "rgb24_topdown_5x3.bmp", 5, 3, True)
    rgb32(out, "rgb32_noalpha_4x3.bmp", 4, 3, lambda x, y: 0)
    rgb32(out, "rgb32_alpha_4x3.bmp", 4, 3, lambda x, y: (x * 60 + y * 20) % 256, 108, 3)
    core(out, "core_pal8_6x2.bmp", 8, 6, 2)
    core(out, "core_24_3x2.bmp", 24, 3, 2)


main()
