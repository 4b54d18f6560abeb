#!/usr/bin/python3
"""Writes the small font files of the embedding tests into tests/e2e/fonts/.

Each font is a family of its own, found by the jobs under its family name
through the job field "fonts". Each holds .notdef and box glyphs for
"A", "B", "C" and the space, plus what its name says:

  vf-restricted.ttf     fsType 0x0002: its licence forbids embedding
  vf-bitmap-only.ttf    fsType 0x0200: bitmaps only, no outlines embedded
  vf-no-subset.ttf      fsType 0x0100: embedded whole, never as a subset
  vf-cff.otf            CFF outlines, no glyf table
  vf-truncated.ttf      hmtx cut short (its bearings missing)
  vf-cycle.ttf          "X": composite glyphs that name each other
  vf-chain.ttf          "Y": a chain of 1,000 nested composite glyphs
  vf-loca-past.ttf      "C"'s loca entry points past the end of glyf
  vf-spaced.ttf         a PostScript name with spaces and delimiters

Run: /usr/bin/python3 scripts/make-font-fixtures.py (Debian's python3-fonttools).
"""
import io
import os
import struct
import sys

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.pens.t2CharStringPen import T2CharStringPen
from fontTools.ttLib import TTFont, newTable
from fontTools.ttLib.tables._g_l_y_f import Glyph, GlyphComponent

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e", "fonts")
UPM = 1000


def box(pen, x0, y0, x1, y1):
    pen.moveTo((x0, y0))
    pen.lineTo((x0, y1))
    pen.lineTo((x1, y1))
    pen.lineTo((x1, y0))
    pen.closePath()


# Each letter its own shape, so that a renderer's picture tells them apart.
SHAPES = {
    ".notdef": [(50, 0, 450, 700)],
    "A": [(50, 0, 550, 700), (200, 200, 400, 500)],
    "B": [(50, 0, 550, 700), (150, 100, 450, 300), (150, 400, 450, 600)],
    "C": [(50, 0, 550, 150), (50, 0, 200, 700), (50, 550, 550, 700)],
    "space": [],
}
CMAP = {0x41: "A", 0x42: "B", 0x43: "C", 0x20: "space"}


def tt_glyphs():
    glyphs = {}
    for name, boxes in SHAPES.items():
        pen = TTGlyphPen(None)
        for b in boxes:
            box(pen, *b)
        glyphs[name] = pen.glyph()
    return glyphs


def build_tt(family, ps_name, extra_glyphs=None, extra_cmap=None, fs_type=0):
    glyphs = tt_glyphs()
    cmap = dict(CMAP)
    order = list(SHAPES)
    for name, glyph in (extra_glyphs or []):
        glyphs[name] = glyph
        order.append(name)
    cmap.update(extra_cmap or {})
    fb = FontBuilder(UPM, isTTF=True)
    fb.setupGlyphOrder(order)
    fb.setupCharacterMap(cmap)
    fb.setupGlyf(glyphs)
    metrics = {name: (600, 50) for name in order}
    metrics["space"] = (300, 0)
    fb.setupHorizontalMetrics(metrics)
    fb.setupHorizontalHeader(ascent=800, descent=-200)
    fb.setupNameTable({"familyName": family, "styleName": "Regular", "psName": ps_name})
    fb.setupOS2(sTypoAscender=800, sTypoDescender=-200, usWinAscent=800, usWinDescent=200, fsType=fs_type,
                ulUnicodeRange1=1)
    fb.setupPost()
    fb.setupMaxp()
    return fb.font


def save(font, name):
    path = os.path.join(OUT, name)
    font.save(path)
    return path


def composite(names):
    glyph = Glyph()
    glyph.numberOfContours = -1
    glyph.components = []
    for n in names:
        c = GlyphComponent()
        c.glyphName = n
        c.x, c.y = 0, 0
        c.flags = 0x0004  # ROUND_XY_TO_GRID; offsets as bytes
        glyph.components.append(c)
    return glyph


def tables_of(data):
    """The directory of an sfnt: {tag: [offset, length, entry position]}."""
    num = struct.unpack(">H", data[4:6])[0]
    out = {}
    for i in range(num):
        at = 12 + 16 * i
        tag, _, offset, length = struct.unpack(">4sIII", data[at:at + 16])
        out[tag.decode("latin-1")] = [offset, length, at]
    return out


def set_length(data, tag, length):
    entry = tables_of(data)[tag]
    struct.pack_into(">I", data, entry[2] + 12, length)


def glyph_offset(data, index):
    """Where a glyph's bytes start in the file."""
    t = tables_of(data)
    long_loca = struct.unpack(">h", data[t["head"][0] + 50:t["head"][0] + 52])[0] == 1
    loca = t["loca"][0]
    if long_loca:
        at = struct.unpack(">I", data[loca + 4 * index:loca + 4 * index + 4])[0]
    else:
        at = 2 * struct.unpack(">H", data[loca + 2 * index:loca + 2 * index + 2])[0]
    return t["glyf"][0] + at


def main():
    # The 1,000-deep chain is walked recursively by fontTools.
    sys.setrecursionlimit(20000)
    os.makedirs(OUT, exist_ok=True)
    save(build_tt("VF Restricted", "VFRestricted", fs_type=0x0002), "vf-restricted.ttf")
    save(build_tt("VF Bitmap Only", "VFBitmapOnly", fs_type=0x0200), "vf-bitmap-only.ttf")
    save(build_tt("VF No Subset", "VFNoSubset", fs_type=0x0100), "vf-no-subset.ttf")

    # CFF outlines.
    fb = FontBuilder(UPM, isTTF=False)
    order = list(SHAPES)
    fb.setupGlyphOrder(order)
    fb.setupCharacterMap(CMAP)
    charstrings = {}
    for name, boxes in SHAPES.items():
        pen = T2CharStringPen(600, None)
        for b in boxes:
            box(pen, *b)
        charstrings[name] = pen.getCharString()
    fb.setupCFF("VFCff", {"FullName": "VF Cff"}, charstrings, {})
    fb.setupHorizontalMetrics({name: (600, 50) for name in order})
    fb.setupHorizontalHeader(ascent=800, descent=-200)
    fb.setupNameTable({"familyName": "VF Cff", "styleName": "Regular", "psName": "VFCff"})
    fb.setupOS2(sTypoAscender=800, sTypoDescender=-200, usWinAscent=800, usWinDescent=200)
    fb.setupPost()
    save(fb.font, "vf-cff.otf")

    # A truncated table: hmtx loses its trailing bearings (one long metric
    # for five glyphs, the four bearings cut off).
    font = build_tt("VF Truncated", "VFTruncated")
    buffer = io.BytesIO()
    font.save(buffer)
    data = bytearray(buffer.getvalue())
    # fontTools counts the long metrics itself: say one here.
    struct.pack_into(">H", data, tables_of(data)["hhea"][0] + 34, 1)
    set_length(data, "hmtx", 4)
    with open(os.path.join(OUT, "vf-truncated.ttf"), "wb") as f:
        f.write(data)

    # Composite glyphs that name each other: X -> cycA -> cycB -> cycA. The
    # font is built without the cycle (fontTools refuses one), then each
    # first component is pointed at the other glyph.
    cyc_a = composite(["A", "A"])
    cyc_b = composite(["B", "B"])
    x = composite(["cycA"])
    font = build_tt("VF Cycle", "VFCycle", [("cycA", cyc_a), ("cycB", cyc_b), ("X", x)], {0x58: "X"})
    order = font.getGlyphOrder()
    buffer = io.BytesIO()
    font.save(buffer)
    data = bytearray(buffer.getvalue())
    a, b = order.index("cycA"), order.index("cycB")
    # The first component's glyph index: after the 10-byte header and the
    # component's flags.
    struct.pack_into(">H", data, glyph_offset(data, a) + 12, b)
    struct.pack_into(">H", data, glyph_offset(data, b) + 12, a)
    with open(os.path.join(OUT, "vf-cycle.ttf"), "wb") as f:
        f.write(data)

    # A chain of 1,000 nested composites ending in a box: Y -> link0 -> ...
    chain = []
    for i in range(1000):
        chain.append(("link%d" % i, composite(["link%d" % (i + 1)] if i < 999 else ["A"])))
    chain.append(("Y", composite(["link0"])))
    font = build_tt("VF Chain", "VFChain", chain, {0x59: "Y"})
    # fontTools checks nothing of this depth; maxp gets what it counts.
    save(font, "vf-chain.ttf")

    # C's outline said to end past the end of glyf.
    font = build_tt("VF Loca Past", "VFLocaPast")
    buffer = io.BytesIO()
    font.save(buffer)
    data = bytearray(buffer.getvalue())
    t = tables_of(data)
    glyf_length = t["glyf"][1]
    loca_offset = t["loca"][0]
    long_loca = struct.unpack(">h", data[t["head"][0] + 50:t["head"][0] + 52])[0] == 1
    c_index = list(SHAPES).index("C")
    if long_loca:
        struct.pack_into(">I", data, loca_offset + 4 * (c_index + 1), glyf_length + 4000)
    else:
        struct.pack_into(">H", data, loca_offset + 2 * (c_index + 1), (glyf_length + 4000) // 2)
    with open(os.path.join(OUT, "vf-loca-past.ttf"), "wb") as f:
        f.write(data)

    # A PostScript name a PDF name must escape: spaces, brackets, a hash.
    save(build_tt("VF Spaced", "VF Spaced (1) #2"), "vf-spaced.ttf")
    return 0


if __name__ == "__main__":
    sys.exit(main())
