#!/usr/bin/env python3
"""Writes the mixed corpus jobs tests/e2e/mix-*.json: whole documents where
text, vectors and images meet (a report page of text over a photo and a
gradient, under and over translucent panels, a turned watermark drawn before
and after the content, a table whose cells cross the bands' edges; a page of
lines whose runs have paths, images, glyph indexes, highlights and raster
operations between them; a long document of many pages on several papers,
the same image on every page, faces of the first page used again near the
end, empty pages between). Coordinates come from formulas, so running it
again gives the same files."""
import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))


def r2(v):
    return round(v, 2)


def text(s, x, y, face="Arial", size=10, colour="#000000", **extra):
    op = {"op": "text", "text": s, "x": r2(x), "y": r2(y), "font": {"face": face, "size": size}, "colour": colour}
    for key in ("weight", "italic", "underline", "escapement"):
        if key in extra:
            op["font"][key] = extra.pop(key)
    op.update(extra)
    return op


def rect(x, y, w, h, colour, **extra):
    op = {"op": "fill-rect", "x": r2(x), "y": r2(y), "width": r2(w), "height": r2(h), "colour": colour}
    op.update(extra)
    return op


def line(x0, y0, x1, y1, colour="#000000"):
    return {"op": "line", "from": [r2(x0), r2(y0)], "to": [r2(x1), r2(y1)], "colour": colour}


def rounded(x, y, w, h, r):
    k = 0.5523 * r
    return [["move", x + r, y], ["line", x + w - r, y],
            ["curve", r2(x + w - r + k), y, x + w, r2(y + r - k), x + w, y + r],
            ["line", x + w, y + h - r],
            ["curve", x + w, r2(y + h - r + k), r2(x + w - r + k), y + h, x + w - r, y + h],
            ["line", x + r, y + h],
            ["curve", r2(x + r - k), y + h, x, r2(y + h - r + k), x, y + h - r],
            ["line", x, y + r],
            ["curve", x, r2(y + r - k), r2(x + r - k), y, x + r, y], ["close"]]


def header_footer(d, title, page, pages, width=595, height=842):
    d.append(text(title, 40, 22, "Arial", 9, "#404040"))
    d.append(text("Page %d of %d" % (page, pages), width - 100, 22, "Arial", 9, "#404040"))
    d.append(line(40, 36, width - 40, 36, "#808080"))
    d.append(line(40, height - 40, width - 40, height - 40, "#808080"))
    d.append(text("Northwind Traders Ltd. - internal", 40, height - 34, "Times New Roman", 8, "#606060",
                  italic=True))


BODY = [
    "Sales rose in every region but the south, where the new depot opened late.",
    "Margins held at 31 per cent; freight costs fell by a fifth after the move.",
    "The board asks for the figures of the second half by the end of October.",
    "Stock turns improved to 7.4 from 6.1; slow lines were cleared in spring.",
]


def report():
    d = []
    # The watermark under everything: large, turned by 45 degrees, pale.
    d.append(text("DRAFT COPY", 70, 520, "Times New Roman", 100, "#F2D7D5", weight=700, escapement=450))
    header_footer(d, "Quarterly report - third quarter", 1, 1)
    d.append(text("1. Results at a glance", 40, 46, "Arial", 16, "#1F4E79", weight=700))
    # A photo with its caption written over it, and a label on a white
    # background over its corner.
    d.append({"op": "stretch-blt", "image": "images/photo.jpg", "x": 40, "y": 74, "width": 240, "height": 160})
    d.append(text("Harbour at dawn", 52, 206, "Arial", 14, "#FFFFFF", weight=700))
    d.append(text("Fig. 1", 236, 80, "Arial", 9, "#000000", background="#FFFFFF"))
    # Text over a gradient.
    d.append({"op": "gradient-fill", "mode": "horizontal",
              "vertices": [[300, 74, "#1F4E79"], [555, 234, "#AED6F1"]], "mesh": [[0, 1]]})
    d.append(text("Revenue up 12%", 312, 92, "Arial", 22, "#FFFFFF", weight=700))
    d.append(text("against a target of 10%", 312, 124, "Times New Roman", 13, "#FFFFFF", italic=True))
    d.append(text("North 41%  South 18%  East 23%  West 18%", 312, 206, "Arial", 9, "#17202A"))
    # Body text, then a translucent panel over part of it.
    y = 246
    for s in BODY:
        d.append(text(s, 40, y, "Times New Roman", 11))
        y += 14
    d.append({"op": "fill-path", "path": rounded(180, 258, 250, 36, 8), "colour": "#F39C12", "alpha": 0.35})
    # A translucent panel with text over it.
    d.append({"op": "fill-path", "path": rounded(40, 312, 515, 58, 10), "colour": "#27AE60", "alpha": 0.25})
    d.append(text("Note: the figures of this report are not audited.", 54, 320, "Arial", 12, "#145A32",
                  weight=700))
    d.append(text("They are drawn from the ledgers of the 30th of September.", 54, 342, "Arial", 11, "#145A32"))
    # A table whose rows cross the bands' edges: each cell its fill, its
    # text on an opaque background of the cell's colour, clipped to the
    # cell, and the grid drawn over them.
    d.append(text("2. Sales by region", 40, 382, "Arial", 14, "#1F4E79", weight=700))
    cols = [40, 170, 265, 360, 455, 555]
    heads = ["Region", "July", "August", "September", "Quarter"]
    regions = ["North", "South", "East", "West", "Islands", "Overseas agencies and partners", "Online",
               "Wholesale", "Retail outlets", "Other", "Returns", "Total"]
    top, h = 404, 17.25
    rows = [heads] + [[r] + ["%d,%03d" % (10 + (i * 7 + k * 13) % 90, (i * 137 + k * 59) % 1000)
                             for k in range(4)] for i, r in enumerate(regions)]
    for i, row in enumerate(rows):
        ry = top + i * h
        fill = "#1F4E79" if i == 0 else ("#DCE6F1" if i % 2 else "#FFFFFF")
        ink = "#FFFFFF" if i == 0 else "#000000"
        for k, cell in enumerate(row):
            x0, x1 = cols[k], cols[k + 1]
            d.append(rect(x0, ry, x1 - x0, h, fill))
            op = text(cell, x0 + 4, ry + 2.5, "Arial", 10, ink, background=fill,
                      clip={"rects": [[x0 + 1, r2(ry + 1), x1 - x0 - 2, h - 2]]})
            if i == 0 or i == len(rows) - 1:
                op["font"]["weight"] = 700
            d.append(op)
    bottom = top + len(rows) * h
    for i in range(len(rows) + 1):
        d.append(line(40, top + i * h, 555, top + i * h, "#5D6D7E"))
    for x in cols:
        d.append(line(x, top, x, bottom, "#5D6D7E"))
    d.append({"op": "stroke-path", "path": [["rect", 40, top, 515, r2(bottom - top)]], "colour": "#1F4E79",
              "pen": {"width": 1.5, "join": "miter", "cap": "flat"}})
    # A closing paragraph under the table, across the last band edges.
    y = bottom + 14
    for s in BODY[:3]:
        d.append(text(s, 40, y, "Times New Roman", 11))
        y += 14
    # The watermark over everything: turned, pale, opaque glyphs.
    # Its first glyph's origin lies on the page: a reader leaves out a
    # character whose origin lies off it.
    d.append(text("SAMPLE", 150, 740, "Arial", 90, "#D6EAF8", weight=700, escapement=450))
    return {"document": "Quarterly report", "pages": [{"paper": "a4", "drawing": d}]}


def merge_lines():
    """Lines of runs with drawing between them, as word processors hand
    them: each line a run, then something else, then the line's next run
    starting where the first one ends (or a little to its left)."""
    d = []
    header_footer(d, "Invoice 2026-0415", 1, 1)
    face, size = "Arial", 12
    # Advances are not known here: the second run of a line starts at a
    # fixed place, a point or two left of where the first one ends.
    y = 60
    # A fill drawn after the first run covers part of it.
    d.append(text("Amount due before the discount:", 40, y, face, size))
    d.append(rect(120, y - 2, 60, 20, "#F9E79F"))
    d.append(text("1,234.56 EUR", 210, y, face, size, weight=700))
    y += 30
    # A fill drawn before the run lies under it.
    d.append(rect(36, y - 2, 120, 20, "#D5F5E3"))
    d.append(text("Paid in full on", 40, y, face, size))
    d.append(text("12 March 2026", 120, y, face, size))
    y += 30
    # An image between two runs covers the first one's end.
    d.append(text("Signed for the company by the director", 40, y, "Times New Roman", size))
    d.append({"op": "stretch-blt", "image": "images/photo-24.bmp", "x": 190, "y": y - 4, "width": 48, "height": 24})
    d.append(text("on behalf of the board", 244, y, "Times New Roman", size))
    y += 36
    # A translucent blend of an image between two runs.
    d.append(text("Approved by the auditors", 40, y, face, size))
    d.append({"op": "alpha-blend", "image": "images/panel-alpha.png", "x": 120, "y": y - 6, "width": 60, "height": 28,
              "per-pixel": True})
    d.append(text("with no remarks", 166, y, face, size))
    y += 36
    # A glyph-index run between two Unicode runs of one line.
    d.append(text("Part number", 40, y, face, size))
    d.append(text("AX-2047/B", 106, y, face, size, weight=700, **{"glyph-index": True}))
    d.append(text("is in stock at the main depot", 168, y, face, size))
    y += 30
    # A glyph-index run on an opaque background over the end of the run
    # before it.
    d.append(text("Order reference", 40, y, face, size))
    d.append(text("Q-77 URGENT", 120, y, face, size, colour="#FFFFFF", background="#C0392B",
                  **{"glyph-index": True}))
    d.append(text("ships today", 200, y, face, size))
    y += 30
    # A highlighted run whose opaque rectangle reaches back over the end of
    # the run before it.
    d.append(text("Delivery address confirmed", 40, y, face, size))
    d.append(text("by phone", 190, y, face, size, background="#AED6F1", **{"opaque-rect": [150, y - 1, 110, 17]}))
    d.append(text("yesterday", 262, y, face, size))
    y += 30
    # Raster operations over text: an inverted band, a pattern inverted
    # over a run, an exclusive-or pen over a run.
    d.append(text("Inverted: the total includes tax at the standard rate", 40, y, face, size))
    d.append({"op": "bit-blt", "x": 96, "y": y - 2, "width": 120, "height": 18, "rop": "DSTINVERT"})
    d.append(text("and the delivery charge", 330, y, face, size))
    y += 30
    d.append(text("Pattern inverted over this run of text", 40, y, face, size, colour="#1F4E79"))
    d.append({"op": "bit-blt", "x": 60, "y": y - 2, "width": 150, "height": 18, "rop": "PATINVERT",
              "brush": {"colour": "#F5B041"}})
    d.append(text("in blue", 250, y, face, size, colour="#1F4E79"))
    y += 30
    d.append(text("An exclusive-or pen over these words", 40, y, face, size))
    d.append({"op": "fill-path", "path": [["rect", 100, y - 3, 90, 20]], "colour": "#2E86C1", "mix": "xor-pen"})
    d.append(text("and after them", 250, y, face, size))
    y += 36
    # A ruled table of lines of runs: each row a run a cell, a line drawn
    # between the cells' runs.
    for i in range(8):
        ry = y + i * 18
        d.append(text("Item %d" % (i + 1), 44, ry + 2, face, 10))
        d.append(line(120, ry, 120, ry + 18, "#5D6D7E"))
        d.append(text("Widget, size %s" % "SMLXSMLX"[i], 124, ry + 2, face, 10))
        d.append(line(300, ry, 300, ry + 18, "#5D6D7E"))
        d.append(text("%d.%02d" % (3 + i * 7, (i * 37) % 100), 304, ry + 2, face, 10))
        d.append(line(40, ry + 18, 400, ry + 18, "#5D6D7E"))
    y += 8 * 18 + 20
    # Runs with a fill between them that reaches into both.
    d.append(text("Terms:", 40, y, face, size, weight=700))
    d.append(rect(70, y + 4, 30, 8, "#922B21"))
    d.append(text("payment within 30 days", 80, y, face, size))
    # Turned runs with an image between them.
    d.append(text("Turned text beside", 470, 700, face, 11, escapement=900))
    d.append({"op": "stretch-blt", "image": "images/photo.jpg", "x": 480, "y": 500, "width": 60, "height": 40})
    d.append(text("a small photo", 470, 600, face, 11, escapement=900))
    return {"document": "Invoice", "pages": [{"paper": "a4", "drawing": d}]}


PAPERS = ["a4", "usletter", "a5", "uslegal", "a4"]
SIZES = {"a4": (595, 842), "usletter": (612, 792), "a5": (420, 595), "uslegal": (612, 1008)}


def long_document(pages, lines=14):
    """A long document: every page has the header and footer, the same
    logo image and body text; faces come and go (DejaVu Sans, embedded,
    on the first pages and again near the end; Greek and Cyrillic in the
    standard faces, embedded too); papers change; every seventh page is
    empty."""
    out = []
    for n in range(1, pages + 1):
        paper = PAPERS[(n // 10) % len(PAPERS)]
        w, h = SIZES[paper]
        if n % 7 == 0:
            out.append({"paper": paper})
            continue
        d = []
        header_footer(d, "Annual catalogue", n, pages, w, h)
        d.append({"op": "stretch-blt", "image": "images/photo.jpg", "x": w - 130, "y": 44, "width": 90, "height": 60})
        d.append(text("Chapter %d" % (1 + n // 12), 40, 48, "Arial", 18, "#1F4E79", weight=700))
        y = 112
        for i in range(min(lines, int((h - 200) / 15))):
            s = BODY[(n + i) % len(BODY)]
            face = "Times New Roman" if i % 3 else "Arial"
            d.append(text(s if len(s) * 5.2 < w - 80 else s[:int((w - 80) / 5.2)], 40, y, face, 10))
            y += 15
        # Faces used on some pages only, embedded as subsets: each page
        # adds characters of its own, so the subset has to hold them all.
        if n <= 3 or n >= pages - 3 or n % 25 == 1:
            d.append(text("Verdana page %d: %s" % (n, "".join(chr(0x41 + (n * 3 + k) % 26) for k in range(12))),
                          40, h - 70, "Verdana", 11, "#7D3C98"))
            d.append(text(u"\u0391\u03b8\u03ae\u03bd\u03b1 %d \u041c\u043e\u0441\u043a\u0432\u0430" % n,
                          300, h - 70, "Arial", 11, "#117A65"))
        if n % 10 == 5:
            d.append({"op": "gradient-fill", "mode": "vertical",
                      "vertices": [[40, h - 120, "#FDEBD0"], [w - 40, h - 90, "#F5B041"]], "mesh": [[0, 1]]})
            d.append(text("Offer of the month", 50, h - 114, "Arial", 14, "#000000", weight=700))
        out.append({"paper": paper, "drawing": d})
    return {"document": "Annual catalogue", "pages": out}


def write(path, job):
    with open(path, "w") as f:
        text_ = json.dumps(job, separators=(",", ":"), ensure_ascii=False)
        # One drawing operation a line, for readable diffs.
        f.write(text_.replace("},{\"op\"", "},\n{\"op\"").replace("]},{\"paper\"", "]},\n{\"paper\"") + "\n")


def main():
    # make-mixed-corpus.py --long PAGES LINES FILE: only the long document,
    # of that many pages and lines of body text a page (the benchmark's).
    if len(sys.argv) == 5 and sys.argv[1] == "--long":
        write(sys.argv[4], long_document(int(sys.argv[2]), int(sys.argv[3])))
        return
    for name, job in (("mix-report", report()), ("mix-merge", merge_lines()),
                      ("mix-long", long_document(120))):
        write(os.path.join(HERE, name + ".json"), job)


if __name__ == "__main__":
    main()
