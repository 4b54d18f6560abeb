#!/usr/bin/env python3
"""Writes the seed inputs of the glyph_outline fuzz target into
fuzz/inputs/glyph_outline: GetGlyphOutlineW's native records (16-byte
contour headers, curve records of 4 + 8 x cpfx bytes, 16.16 points,
little-endian) for lines, quadratic and cubic splines, and two contours."""
import os
import struct

TT_POLYGON_TYPE = 24
LINE, QSPLINE, CSPLINE = 1, 2, 3


def fixed(v):
    return struct.pack('<i', round(v * 65536))


def contour(start, curves):
    body = b''
    for kind, points in curves:
        body += struct.pack('<HH', kind, len(points))
        for x, y in points:
            body += fixed(x) + fixed(y)
    header = struct.pack('<II', 16 + len(body), TT_POLYGON_TYPE) + fixed(start[0]) + fixed(start[1])
    return header + body


SEEDS = {
    'square': contour((0, 0), [(LINE, [(30, 0), (30, 30), (0, 30)])]),
    'quadratic': contour((0, 0), [(QSPLINE, [(0, 30), (30, 30), (30, 0)])]),
    'cubic': contour((0, 0), [(CSPLINE, [(0, 3), (3, 6), (6, 6), (9, 6), (12, 3), (12, 0)])]),
    'two_contours': contour((0, 0), [(QSPLINE, [(0, 3), (3, 3)]), (LINE, [(3, 0)])])
    + contour((6.5, -6.25), [(LINE, [(9, 6)])]),
}

if __name__ == '__main__':
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'inputs', 'glyph_outline')
    os.makedirs(folder, exist_ok=True)
    for name, data in SEEDS.items():
        with open(os.path.join(folder, name + '.bin'), 'wb') as f:
            f.write(data)
