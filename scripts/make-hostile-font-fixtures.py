#!/usr/bin/python3
"""Writes the font files of damaged tables into tests/e2e/fonts/.

Each is the small font of scripts/make-font-fixtures.py (.notdef, "A",
"B", "C" and the space, a family of its own) with one fault, which its name
says:

  The embedding leaves these out (the text goes into a standard font):
  vf-cmap-empty.ttf          cmap of no bytes
  vf-cmap-records-past.ttf   cmap encoding records pointing past the table
  vf-cmap-segments-past.ttf  format 4 whose segment count runs past it
  vf-cmap-unsorted.ttf       format 4 segments out of order
  vf-cmap-range-past.ttf     format 4 idRangeOffset past the subtable
  vf-cmap12-groups-past.ttf  format 12 whose group count runs past it
  vf-cmap12-past-glyphs.ttf  format 12 mapping every code point, past the glyphs
  vf-maxp-one.ttf            maxp of one glyph under a cmap of five
  vf-hmetrics-zero.ttf       hhea numberOfHMetrics 0
  vf-hmetrics-over.ttf       hhea numberOfHMetrics above numGlyphs
  vf-loca-format-two.ttf     head indexToLocFormat 2
  vf-hhea-version-two.ttf    hhea of version 2.0
  vf-post-names-past.ttf     post 2.0 whose name indexes name no name

  The subset mends these:
  vf-glyf-empty.ttf          every glyph empty: a glyf of no bytes
  vf-hints-empty.ttf         cvt, fpgm and prep of no bytes
  vf-cvt-odd.ttf             cvt of 3 bytes
  vf-contours-past.ttf       "A" claims 32767 contours
  vf-points-past.ttf         "A"'s last end point 65535
  vf-flags-past.ttf          "A"'s flags repeat past its points

  Read as they are:
  vf-checksums.ttf           every checksum and checkSumAdjustment wrong

  For the platform's glyph loader:
  vf-nest-doubled.ttf        "Y": 40 nested composites, each naming the next
                             twice, down to the empty space glyph: 2^40
                             loads that never gather a point
  vf-nest-backwards.ttf      the same, the chain's glyphs laid out in reverse:
                             each one's loca end lies before its start

Run: /usr/bin/python3 scripts/make-hostile-font-fixtures.py (Debian's python3-fonttools).
"""
import importlib.util
import io
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
_module_source = importlib.util.spec_from_file_location("fixtures", os.path.join(HERE, "make-font-fixtures.py"))
fx = importlib.util.module_from_spec(_module_source)
_module_source.loader.exec_module(fx)
OUT = fx.OUT


def data_of(font):
    buffer = io.BytesIO()
    font.save(buffer)
    return bytearray(buffer.getvalue())


def write(name, data):
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(data)


def offset_of(data, tag):
    return fx.tables_of(data)[tag][0]


def tables_dict(data):
    return {tag: bytes(data[o:o + n]) for tag, (o, n, _) in fx.tables_of(data).items()}


def sfnt(tables):
    """A font file of the tables, in tag order, with right checksums."""
    tags = sorted(tables)
    n = len(tags)
    p = 1 << (n.bit_length() - 1)
    out = bytearray(struct.pack(">IHHHH", 0x00010000, n, 16 * p, p.bit_length() - 1, 16 * n - 16 * p))
    out += bytes(16 * n)
    for i, tag in enumerate(tags):
        body = tables[tag] + bytes((-len(tables[tag])) % 4)
        checksum = sum(struct.unpack(">%dI" % (len(body) // 4), body)) & 0xFFFFFFFF
        struct.pack_into(">4sIII", out, 12 + 16 * i, tag.encode("latin-1"), checksum, len(out), len(tables[tag]))
        out += body
    return out


def with_table(font, tag, body):
    tables = tables_dict(data_of(font))
    tables[tag] = bytes(body)
    return sfnt(tables)


def cmap_of(records):
    """A cmap of (platform, encoding, subtable bytes) records."""
    head = struct.pack(">HH", 0, len(records))
    at = 4 + 8 * len(records)
    entries, bodies = b"", b""
    for platform, encoding, body in records:
        entries += struct.pack(">HHI", platform, encoding, at + len(bodies))
        bodies += body
    return head + entries + bodies


def format4(segments):
    """segments: (start, end, delta, rangeOffset); right search hints."""
    n = len(segments)
    p = 1 << (n.bit_length() - 1)
    body = struct.pack(">HHHH", 2 * n, 2 * p, p.bit_length() - 1, 2 * n - 2 * p)
    body += b"".join(struct.pack(">H", s[1]) for s in segments) + b"\0\0"
    body += b"".join(struct.pack(">H", s[0]) for s in segments)
    body += b"".join(struct.pack(">H", s[2] & 0xFFFF) for s in segments)
    body += b"".join(struct.pack(">H", s[3]) for s in segments)
    return bytearray(struct.pack(">HHH", 4, 6 + len(body), 0) + body)


def format12(groups, count=None):
    body = b"".join(struct.pack(">III", *g) for g in groups)
    return bytearray(struct.pack(">HHIII", 12, 0, 16 + len(body), 0, len(groups) if count is None else count) + body)


# One fixed time in head, so that the fixtures come out the same each run.
FIXED_TIME = 0x7C259DC0  # 2000-01-01, in seconds from 1904


def font(family):
    f = fx.build_tt(family, family.replace(" ", ""))
    f["head"].created = f["head"].modified = FIXED_TIME
    f.recalcTimestamp = False
    return f


def letters(f):
    """The format 4 segments of the fixtures' cmap: space, A to C, the end."""
    order = f.getGlyphOrder()
    return [(0x20, 0x20, order.index("space") - 0x20, 0), (0x41, 0x43, order.index("A") - 0x41, 0),
            (0xFFFF, 0xFFFF, 1, 0)]


def glyph_at(data, name, f):
    return fx.glyph_offset(data, f.getGlyphOrder().index(name))


def nest_doubled(family):
    """The glyph order, glyph bytes and tables (long loca) of a font whose
    "Y" is 40 nested composites, each naming the next twice, down to the
    empty space glyph."""
    chain = [("n%d" % i, fx.composite(["n%d" % (i + 1)] if i < 39 else ["space"])) for i in range(40)]
    chain.append(("Y", fx.composite(["n0"])))
    f = fx.build_tt(family, family.replace(" ", ""), chain, {0x59: "Y"})
    f["head"].created = f["head"].modified = FIXED_TIME
    f.recalcTimestamp = False
    order = f.getGlyphOrder()
    data = data_of(f)
    glyphs = [bytes(data[fx.glyph_offset(data, g):fx.glyph_offset(data, g + 1)]) for g in range(len(order))]
    for i in range(39):
        following = order.index("n%d" % (i + 1))
        glyphs[order.index("n%d" % i)] = (struct.pack(">hhhhh", -1, 50, 0, 550, 700) +
                                          struct.pack(">HHbb", 0x0020 | 0x0004 | 0x0002, following, 0, 0) +
                                          struct.pack(">HHbb", 0x0004 | 0x0002, following, 0, 0))
    tables = tables_dict(data)
    head = bytearray(tables["head"])
    struct.pack_into(">h", head, 50, 1)  # long offsets
    tables["head"] = bytes(head)
    return order, glyphs, tables


def main():
    os.makedirs(OUT, exist_ok=True)

    # The cmap faults.
    write("vf-cmap-empty.ttf", with_table(font("VF Cmap Empty"), "cmap", b""))
    f = font("VF Cmap Records Past")
    sub = format4(letters(f))
    body = bytearray(cmap_of([(0, 3, sub), (3, 1, sub)]))
    struct.pack_into(">I", body, 4 + 4, 0xFFFFFF00)
    struct.pack_into(">I", body, 12 + 4, len(body) + 40)
    write("vf-cmap-records-past.ttf", with_table(f, "cmap", body))
    f = font("VF Cmap Segments Past")
    sub = format4(letters(f))
    struct.pack_into(">H", sub, 6, 0xFFFE)
    write("vf-cmap-segments-past.ttf", with_table(f, "cmap", cmap_of([(3, 1, sub)])))
    f = font("VF Cmap Unsorted")
    s = letters(f)
    write("vf-cmap-unsorted.ttf", with_table(f, "cmap", cmap_of([(3, 1, format4([s[1], s[0], s[2]]))])))
    f = font("VF Cmap Range Past")
    s = letters(f)
    s[1] = (0x41, 0x43, 0, 0x7FF0)
    write("vf-cmap-range-past.ttf", with_table(f, "cmap", cmap_of([(3, 1, format4(s))])))
    f = font("VF Cmap12 Groups Past")
    order = f.getGlyphOrder()
    groups = [(0x20, 0x20, order.index("space")), (0x41, 0x43, order.index("A"))]
    write("vf-cmap12-groups-past.ttf",
          with_table(f, "cmap", cmap_of([(3, 1, format4(letters(f))), (3, 10, format12(groups, 0x7FFFFFFF))])))
    f = font("VF Cmap12 Past Glyphs")
    write("vf-cmap12-past-glyphs.ttf",
          with_table(f, "cmap", cmap_of([(3, 1, format4(letters(f))), (3, 10, format12([(0, 0x10FFFF, 1)]))])))
    data = data_of(font("VF Maxp One"))
    struct.pack_into(">H", data, offset_of(data, "maxp") + 4, 1)
    write("vf-maxp-one.ttf", data)

    # Metrics and header faults.
    data = data_of(font("VF HMetrics Zero"))
    struct.pack_into(">H", data, offset_of(data, "hhea") + 34, 0)
    write("vf-hmetrics-zero.ttf", data)
    f = font("VF HMetrics Over")
    tables = tables_dict(data_of(f))
    glyphs = f["maxp"].numGlyphs
    hhea = bytearray(tables["hhea"])
    struct.pack_into(">H", hhea, 34, glyphs + 3)
    tables["hhea"] = bytes(hhea)
    tables["hmtx"] = tables["hmtx"] + bytes(12)
    write("vf-hmetrics-over.ttf", sfnt(tables))
    data = data_of(font("VF Loca Format Two"))
    struct.pack_into(">h", data, offset_of(data, "head") + 50, 2)
    write("vf-loca-format-two.ttf", data)
    data = data_of(font("VF Hhea Version Two"))
    struct.pack_into(">I", data, offset_of(data, "hhea"), 0x00020000)
    write("vf-hhea-version-two.ttf", data)
    f = font("VF Post Names Past")
    f["post"].formatType = 2.0
    data = data_of(f)
    p = offset_of(data, "post")
    for i in range(struct.unpack(">H", data[p + 32:p + 34])[0]):
        struct.pack_into(">H", data, p + 34 + 2 * i, 0x7FFF)
    write("vf-post-names-past.ttf", data)

    # What the subset mends.
    f = font("VF Glyf Empty")
    tables = tables_dict(data_of(f))
    tables["glyf"] = b""
    tables["loca"] = bytes(len(tables["loca"]))
    write("vf-glyf-empty.ttf", sfnt(tables))
    tables = tables_dict(data_of(font("VF Hints Empty")))
    tables.update({"cvt ": b"", "fpgm": b"", "prep": b""})
    write("vf-hints-empty.ttf", sfnt(tables))
    tables = tables_dict(data_of(font("VF Cvt Odd")))
    tables.update({"cvt ": b"\0\1\0", "fpgm": b"\xb0\x00", "prep": b"\xb0\x01"})
    write("vf-cvt-odd.ttf", sfnt(tables))
    f = font("VF Contours Past")
    data = data_of(f)
    struct.pack_into(">h", data, glyph_at(data, "A", f), 32767)
    write("vf-contours-past.ttf", data)
    f = font("VF Points Past")
    data = data_of(f)
    at = glyph_at(data, "A", f)
    contours = struct.unpack(">h", data[at:at + 2])[0]
    struct.pack_into(">H", data, at + 10 + 2 * (contours - 1), 65535)
    write("vf-points-past.ttf", data)
    f = font("VF Flags Past")
    data = data_of(f)
    at = glyph_at(data, "A", f)
    contours = struct.unpack(">h", data[at:at + 2])[0]
    flags = at + 12 + 2 * contours + struct.unpack(">H", data[at + 10 + 2 * contours:at + 12 + 2 * contours])[0]
    data[flags] = 0x08 | 0x01  # on curve, repeated
    data[flags + 1] = 0xFF     # 255 more times: past the 8 points
    write("vf-flags-past.ttf", data)

    # Read as they are.
    data = data_of(font("VF Checksums"))
    for _, (_, _, entry) in fx.tables_of(data).items():
        struct.pack_into(">I", data, entry + 4, 0xDEADBEEF)
    struct.pack_into(">I", data, offset_of(data, "head") + 8, 0x12345678)
    write("vf-checksums.ttf", data)

    # A chain of 40 composites of one component each, then each link
    # rewritten to name the next twice (offsets, not matched points). No
    # point limit stops a loader: the bottom is empty.
    order, glyphs, tables = nest_doubled("VF Nest Doubled")
    glyf, loca = b"", b""
    for g in glyphs:
        loca += struct.pack(">I", len(glyf))
        glyf += g + bytes((-len(g)) % 4)
    loca += struct.pack(">I", len(glyf))
    tables["glyf"], tables["loca"] = glyf, loca
    write("vf-nest-doubled.ttf", sfnt(tables))

    # The same glyphs, the chain's laid out last and in reverse: each link's
    # next offset lies before its own, where FreeType reads on to the end of
    # glyf.
    order, glyphs, tables = nest_doubled("VF Nest Backwards")
    chain_glyphs = [order.index("n%d" % i) for i in range(40)]
    space = order.index("space")
    rest = [g for g in range(len(order)) if g not in chain_glyphs and g != space]
    starts = [0] * len(order)
    glyf = b""
    # The empty space glyph at the very end: nothing lies after it.
    for g in rest + chain_glyphs[::-1] + [space]:
        starts[g] = len(glyf)
        glyf += glyphs[g] + bytes((-len(glyphs[g])) % 4)
    loca = b"".join(struct.pack(">I", at) for at in starts) + struct.pack(">I", len(glyf))
    tables["glyf"], tables["loca"] = glyf, loca
    write("vf-nest-backwards.ttf", sfnt(tables))
    return 0


if __name__ == "__main__":
    sys.exit(main())
