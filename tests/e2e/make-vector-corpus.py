#!/usr/bin/env python3
"""Writes the vector corpus jobs tests/e2e/vec-*.json: pages shaped like real
documents that draw everything but text (a page of charts, an engineering
drawing, a brochure of photos under translucent panels, a form of hatched
boxes under raster operations and mixes, a slide of gradients and indexed
images). Coordinates come from formulas, so running it again gives the same
files."""
import json
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))


def r2(v):
    return round(v, 2)


def arc(cx, cy, r, a0, a1):
    """Cubic Bezier segments of a circular arc from angle a0 to a1 (radians,
    y downward), at most 90 degrees each."""
    segs = []
    n = max(1, int(math.ceil(abs(a1 - a0) / (math.pi / 2))))
    step = (a1 - a0) / n
    k = 4.0 / 3.0 * math.tan(step / 4)
    for i in range(n):
        t0, t1 = a0 + i * step, a0 + (i + 1) * step
        x0, y0 = cx + r * math.cos(t0), cy + r * math.sin(t0)
        x3, y3 = cx + r * math.cos(t1), cy + r * math.sin(t1)
        x1, y1 = x0 - k * r * math.sin(t0), y0 + k * r * math.cos(t0)
        x2, y2 = x3 + k * r * math.sin(t1), y3 - k * r * math.cos(t1)
        segs.append(["curve", r2(x1), r2(y1), r2(x2), r2(y2), r2(x3), r2(y3)])
    return segs


def circle(cx, cy, r):
    return [["move", r2(cx + r), r2(cy)]] + arc(cx, cy, r, 0, 2 * math.pi) + [["close"]]


def rounded(x, y, w, h, r):
    return ([["move", x + r, y], ["line", x + w - r, y]] + arc(x + w - r, y + r, r, -math.pi / 2, 0) +
            [["line", x + w, y + h - r]] + arc(x + w - r, y + h - r, r, 0, math.pi / 2) +
            [["line", x + r, y + h]] + arc(x + r, y + h - r, r, math.pi / 2, math.pi) +
            [["line", x, y + r]] + arc(x + r, y + r, r, math.pi, 1.5 * math.pi) + [["close"]])


def star(cx, cy, r, points=5, step=2):
    path = []
    for i in range(points):
        a = -math.pi / 2 + 2 * math.pi * (i * step % points) / points
        path.append(["move" if i == 0 else "line", r2(cx + r * math.cos(a)), r2(cy + r * math.sin(a))])
    return path + [["close"]]


def chart():
    d = []
    # Frame and grid of the bar chart (upper half).
    d.append({"op": "stroke-path", "path": [["rect", 40, 40, 515, 360]], "colour": "#404040"})
    for i in range(11):
        y = 360 - i * 30
        d.append({"op": "line", "from": [70, y], "to": [540, y], "colour": "#A0A0A0" if i % 5 else "#606060"})
    for i in range(13):
        x = 70 + i * 39
        d.append({"op": "line", "from": [x, 60], "to": [x, 360], "colour": "#C8C8C8"})
    d.append({"op": "stroke-path", "path": [["move", 70, 55], ["line", 70, 360], ["line", 545, 360]],
              "colour": "#000000", "pen": {"width": 1.5, "cap": "flat", "join": "miter"}})
    colours = ["#1F4E79", "#C0392B", "#27AE60"]
    for i in range(12):
        for s in range(3):
            v = 40 + 200 * abs(math.sin(i * 0.7 + s * 1.3))
            x = 74 + i * 39 + s * 11
            if s == 2:
                d.append({"op": "stroke-and-fill-path", "path": [["rect", x, r2(360 - v), 10, r2(v)]],
                          "colour": colours[s], "stroke-colour": "#000000", "pen": {"width": 0.5}})
            else:
                d.append({"op": "fill-rect", "x": x, "y": r2(360 - v), "width": 10, "height": r2(v),
                          "colour": colours[s]})
    # A line series of 2000 points, its area translucent, a dashed and a
    # dotted series, and markers.
    pts = [(70 + 470 * i / 1999, 200 - 90 * math.sin(i / 130.0) * math.cos(i / 37.0) - 12 * math.sin(i * 1.7))
           for i in range(2000)]
    area = [["move", 70, 360]] + [["line", r2(x), r2(y)] for x, y in pts] + [["line", 540, 360], ["close"]]
    d.append({"op": "fill-path", "path": area, "colour": "#F39C12", "alpha": 0.35})
    d.append({"op": "stroke-path", "path": [["move", r2(pts[0][0]), r2(pts[0][1])]] +
              [["line", r2(x), r2(y)] for x, y in pts[1:]],
              "colour": "#7D3C98", "pen": {"width": 1.2, "join": "round"}})
    series = [["move", 70, 300]] + [["line", r2(70 + i * 23.5), r2(300 - 60 * math.sin(i / 3.0))] for i in range(1, 21)]
    d.append({"op": "stroke-path", "path": series, "colour": "#17202A",
              "pen": {"width": 2, "cap": "flat", "join": "bevel", "dash": [6, 3]}})
    dots = [["move", 70, 120]] + [["curve", r2(70 + i * 47 - 30), 60, r2(70 + i * 47 - 15), 180, r2(70 + i * 47), 120]
                                  for i in range(1, 11)]
    d.append({"op": "stroke-path", "path": dots, "colour": "#117A65", "pen": {"width": 3, "cap": "round", "dash": [0.5, 6]}})
    for i in range(1, 21):
        x, y = 70 + i * 23.5, 300 - 60 * math.sin(i / 3.0)
        if i % 2:
            d.append({"op": "fill-path", "path": circle(x, y, 3), "colour": "#C0392B"})
        else:
            d.append({"op": "stroke-path", "path": [["rect", r2(x - 2.5), r2(y - 2.5), 5, 5]], "colour": "#000000",
                      "pen": {"width": 1, "cap": "square", "join": "miter"}})
    # The pie (lower left) with an exploded slice and a translucent one.
    cx, cy, r = 180, 600, 120
    values = [30, 22, 18, 12, 10, 8]
    pie = ["#1F4E79", "#C0392B", "#27AE60", "#F39C12", "#7D3C98", "#2E86C1"]
    a = -math.pi / 2
    for i, v in enumerate(values):
        span = 2 * math.pi * v / sum(values)
        ox = oy = 0
        if i == 1:
            mid = a + span / 2
            ox, oy = 14 * math.cos(mid), 14 * math.sin(mid)
        x0, y0 = cx + ox, cy + oy
        path = ([["move", r2(x0), r2(y0)], ["line", r2(x0 + r * math.cos(a)), r2(y0 + r * math.sin(a))]] +
                arc(x0, y0, r, a, a + span) + [["close"]])
        op = {"op": "stroke-and-fill-path", "path": path, "colour": pie[i], "stroke-colour": "#FFFFFF",
              "pen": {"width": 2, "join": "miter"}}
        if i == 4:
            op["alpha"] = 0.6
        d.append(op)
        a += span
    # A donut (lower right): two circles filled by the alternate rule, and
    # a wide round-capped arc over it.
    d.append({"op": "fill-path", "path": circle(440, 600, 100) + circle(440, 600, 55), "colour": "#5D6D7E"})
    d.append({"op": "stroke-path", "path": [["move", r2(440 + 78 * math.cos(-2.5)), r2(600 + 78 * math.sin(-2.5))]] +
              arc(440, 600, 78, -2.5, 0.9), "colour": "#E74C3C", "pen": {"width": 14, "cap": "round"}})
    # Legend swatches along the bottom, across the page's last band edge.
    for i, c in enumerate(pie):
        d.append({"op": "fill-rect", "x": 60 + i * 80, "y": 760, "width": 18, "height": 12, "colour": c})
        d.append({"op": "stroke-path", "path": [["rect", 60 + i * 80, 760, 18, 12]], "colour": "#000000"})
    return {"document": "Chart page", "pages": [{"paper": "a4", "drawing": d}]}


def drawing():
    d = []
    # The sheet's frame, a heavy and a hairline border, the title block.
    d.append({"op": "stroke-path", "path": [["rect", 20, 20, 555, 802]], "colour": "#000000",
              "pen": {"width": 2, "join": "miter", "cap": "flat"}})
    d.append({"op": "stroke-path", "path": [["rect", 26, 26, 543, 790]], "colour": "#000000"})
    for i in range(5):
        d.append({"op": "line", "from": [335, 730 + i * 17], "to": [569, 730 + i * 17], "colour": "#000000"})
    for x in (395, 470, 520):
        d.append({"op": "line", "from": [x, 730], "to": [x, 816], "colour": "#000000"})
    # The part: an outline with fillets, a bore, bolt holes on a circle.
    outline = ([["move", 100, 120], ["line", 300, 120]] + arc(300, 150, 30, -math.pi / 2, 0) +
               [["line", 330, 300], ["line", 460, 300]] + arc(460, 330, 30, -math.pi / 2, 0) +
               [["line", 490, 420], ["line", 100, 420], ["close"]])
    d.append({"op": "stroke-path", "path": outline, "colour": "#000000", "pen": {"width": 1.4, "join": "round"}})
    d.append({"op": "stroke-path", "path": circle(200, 270, 60), "colour": "#000000", "pen": {"width": 1.4}})
    for k in range(8):
        a = k * math.pi / 4
        d.append({"op": "stroke-path", "path": circle(200 + 85 * math.cos(a), 270 + 85 * math.sin(a), 9),
                  "colour": "#000000", "pen": {"width": 0.7}})
    # Centre lines (dash-dot, thin) and hidden lines (dashed).
    d.append({"op": "stroke-path", "path": [["move", 110, 270], ["line", 310, 270]], "colour": "#000000",
              "pen": {"width": 0.35, "cap": "flat", "dash": [12, 2, 2, 2]}})
    d.append({"op": "stroke-path", "path": [["move", 200, 160], ["line", 200, 380]], "colour": "#000000",
              "pen": {"width": 0.35, "cap": "flat", "dash": [12, 2, 2, 2]}})
    d.append({"op": "stroke-path", "path": circle(200, 270, 85), "colour": "#000000",
              "pen": {"width": 0.35, "cap": "flat", "dash": [12, 2, 2, 2]}})
    d.append({"op": "stroke-path", "path": [["move", 330, 330], ["line", 480, 330], ["line", 480, 400],
                                            ["line", 330, 400]], "colour": "#000000",
              "pen": {"width": 0.7, "cap": "flat", "join": "miter", "dash": [4, 2]}})
    # Phantom lines whose styles start with a gap, of an even and an odd
    # count of lengths.
    d.append({"op": "stroke-path", "path": [["move", 40, 745], ["line", 300, 745]], "colour": "#000000",
              "pen": {"width": 1, "cap": "flat", "dash": [10, 4, 2, 4], "start-gap": True}})
    d.append({"op": "stroke-path", "path": [["move", 40, 765], ["line", 300, 765], ["line", 300, 800]],
              "colour": "#000000", "pen": {"width": 2, "cap": "flat", "join": "miter", "dash": [8, 4, 3],
                                           "start-gap": True}})
    d.append({"op": "stroke-path", "path": [["move", 40, 790], ["line", 280, 790]], "colour": "#000000",
              "pen": {"width": 3, "cap": "square", "dash": [6, 9], "start-gap": True}})
    # Dashes with caps in styles of an odd count of lengths.
    d.append({"op": "stroke-path", "path": [["move", 40, 712], ["line", 298, 712]], "colour": "#000000",
              "pen": {"width": 1.5, "cap": "square", "dash": [10, 5, 4]}})
    d.append({"op": "stroke-path", "path": [["move", 40, 726], ["line", 298, 726]], "colour": "#000000",
              "pen": {"width": 2, "cap": "round", "dash": [8, 4, 3]}})
    # A section, hatched with a hatch brush inside a clip path, outlined.
    section = [["rect", 80, 470, 200, 120]]
    d.append({"op": "fill-path", "path": section, "brush": {"hatch": "backward-diagonal", "colour": "#000000"},
              "clip": {"path": [["move", 80, 470], ["line", 280, 470], ["line", 280, 590], ["line", 180, 590]] +
                       arc(180, 590, 40, 0, -math.pi) + [["line", 80, 590], ["close"]]}})
    d.append({"op": "stroke-path", "path": section, "colour": "#000000", "pen": {"width": 1.4, "join": "miter"}})
    # Dimension lines with filled arrowheads, extension lines.
    for y, x0, x1 in ((450, 100, 490), (100, 100, 300)):
        d.append({"op": "line", "from": [x0, y], "to": [x1, y], "colour": "#000000"})
        for x, s in ((x0, 1), (x1, -1)):
            d.append({"op": "fill-path", "path": [["move", x, y], ["line", x + 8 * s, y - 2], ["line", x + 8 * s, y + 2],
                                                  ["close"]], "colour": "#000000", "fill-mode": "winding"})
            d.append({"op": "line", "from": [x, y - 8], "to": [x, y + 8], "colour": "#000000"})
    # A star of hairlines at every angle, and sharp miters cut at the limit.
    for k in range(180):
        a = k * math.pi / 90
        d.append({"op": "line", "from": [450, 560], "to": [r2(450 + 90 * math.cos(a)), r2(560 + 90 * math.sin(a))],
                  "colour": "#000000"})
    for i, join in enumerate(("miter", "bevel", "round")):
        d.append({"op": "stroke-path", "path": [["move", 330 + i * 70, 700], ["line", 360 + i * 70, 660],
                                                ["line", 390 + i * 70, 700]], "colour": "#1F4E79",
                  "pen": {"width": 6, "join": join, "cap": ["flat", "square", "round"][i], "miter-limit": 4}})
    d.append({"op": "stroke-path", "path": [["move", 40, 700], ["line", 160, 690], ["line", 40, 680]], "colour": "#922B21",
              "pen": {"width": 5, "join": "miter", "miter-limit": 10, "cap": "flat"}})
    # Stars by both rules; a shape partly off the page, one across bands.
    d.append({"op": "fill-path", "path": star(100, 640, 40), "colour": "#2E4053", "fill-mode": "alternate"})
    d.append({"op": "fill-path", "path": star(210, 640, 40), "colour": "#2E4053", "fill-mode": "winding"})
    d.append({"op": "stroke-and-fill-path", "path": circle(590, 40, 60), "colour": "#D5D8DC", "stroke-colour": "#000000",
              "pen": {"width": 1}})
    d.append({"op": "stroke-path", "path": [["move", 30, 330], ["line", 80, 345], ["line", 30, 360]], "colour": "#000000",
              "pen": {"width": 0.25, "cap": "square", "join": "miter"}})
    return {"document": "Engineering drawing", "pages": [{"paper": "a4", "drawing": d}]}


def brochure():
    d = []
    # The cover photo stretched up, a translucent band over it with a
    # lighter panel, and the photo again stretched down.
    d.append({"op": "stretch-blt", "image": "images/photo.jpg", "x": 0, "y": 0, "width": 595, "height": 330})
    d.append({"op": "fill-path", "path": [["rect", 0, 240, 595, 90]], "colour": "#0B2545", "alpha": 0.6})
    d.append({"op": "fill-path", "path": rounded(330, 40, 230, 160, 14), "colour": "#FFFFFF", "alpha": 0.75})
    d.append({"op": "stretch-blt", "image": "images/photo.jpg", "x": 350, "y": 60, "width": 90, "height": 60})
    d.append({"op": "stretch-blt", "image": "images/photo.jpg", "source": [60, 20, 120, 80],
              "x": 450, "y": 60, "width": 45, "height": 30, "mode": "halftone"})
    d.append({"op": "fill-rect", "x": 350, "y": 140, "width": 190, "height": 3, "colour": "#0B2545"})
    # Three photo cards: a BMP photo clipped to a rounded rectangle, a
    # plg-blt turned photo, a 16-bit one.
    d.append({"op": "stretch-blt", "image": "images/photo-24.bmp", "x": 40, "y": 360, "width": 160, "height": 120,
              "clip": {"path": rounded(40, 360, 160, 120, 16)}})
    c, s = math.cos(math.radians(12)), math.sin(math.radians(12))
    d.append({"op": "plg-blt", "image": "images/photo.jpg", "corners": [[r2(240 + 10), r2(360)], [r2(250 + 150 * c), r2(360 + 150 * s)],
                                                                            [r2(250 - 100 * s), r2(360 + 100 * c)]]})
    d.append({"op": "stretch-blt", "image": "images/photo-565.bmp", "x": 420, "y": 360, "width": 140, "height": 105,
              "clip": {"rects": [[420, 360, 140, 50], [440, 410, 100, 55]]}})
    # Blends: a constant one over a coloured block, a PNG panel and a
    # badge with their own alpha, a keyed-out mark.
    d.append({"op": "fill-rect", "x": 40, "y": 520, "width": 250, "height": 140, "colour": "#E67E22"})
    d.append({"op": "alpha-blend", "image": "images/photo-24.bmp", "x": 60, "y": 535, "width": 150, "height": 110,
              "alpha": 0.5})
    d.append({"op": "alpha-blend", "image": "images/panel-alpha.png", "x": 180, "y": 560, "width": 160, "height": 120,
              "per-pixel": True})
    d.append({"op": "alpha-blend", "image": "images/badge-32.bmp", "x": 380, "y": 520, "width": 96, "height": 96,
              "per-pixel": True, "alpha": 0.9})
    d.append({"op": "alpha-blend", "image": "images/badge-32.bmp", "x": 500, "y": 540, "width": 48, "height": 48,
              "per-pixel": True})
    d.append({"op": "transparent-blt", "image": "images/mark-1.bmp", "x": 400, "y": 640, "width": 128, "height": 80,
              "key": "#FAF4DC"})
    # Translucent panels over each other and over a photo, at the foot.
    d.append({"op": "stretch-blt", "image": "images/photo.jpg", "x": 40, "y": 700, "width": 300, "height": 110})
    d.append({"op": "fill-path", "path": rounded(60, 720, 150, 70, 10), "colour": "#27AE60", "alpha": 0.5})
    d.append({"op": "fill-path", "path": rounded(150, 740, 170, 60, 10), "colour": "#8E44AD", "alpha": 0.4})
    d.append({"op": "stroke-path", "path": rounded(40, 700, 300, 110, 0.01), "colour": "#0B2545", "pen": {"width": 3}})
    return {"document": "Brochure", "pages": [{"paper": "a4", "drawing": d}]}


def form():
    d = []
    hatches = ["horizontal", "vertical", "forward-diagonal", "backward-diagonal", "cross", "diagonal-cross"]
    colours = ["#1F4E79", "#C0392B", "#27AE60", "#7D3C98", "#000000", "#B9770E"]
    # Boxes of a form, each hatched by another brush, outlined by hairlines.
    for i, (h, c) in enumerate(zip(hatches, colours)):
        x, y = 40 + (i % 3) * 180, 40 + (i // 3) * 110
        d.append({"op": "fill-rect", "x": x, "y": y, "width": 160, "height": 90,
                  "brush": {"hatch": h, "colour": c, "background": "#FFFFFF" if i % 2 else "#FDF2E9"}})
        d.append({"op": "stroke-path", "path": [["rect", x, y, 160, 90]], "colour": "#000000"})
    # A hatched path (a pentagon), a painted area of clip rectangles, a
    # pattern brush.
    d.append({"op": "fill-path", "path": star(100, 330, 60, 5, 1), "brush": {"hatch": "cross", "colour": "#2E86C1"}})
    d.append({"op": "paint", "clip": {"rects": [[200, 270, 100, 40], [200, 320, 40, 60], [260, 320, 40, 60]]},
              "brush": {"hatch": "forward-diagonal", "colour": "#922B21", "background": "#FDEDEC"}})
    d.append({"op": "fill-path", "path": circle(420, 330, 60), "brush": {"pattern": "../../examples/images/checker-8x8.bmp"}})
    # Mixes: lines and strokes inverted, xor'd, black and white over fills.
    d.append({"op": "fill-rect", "x": 40, "y": 420, "width": 515, "height": 90, "colour": "#F4D03F"})
    d.append({"op": "fill-rect", "x": 300, "y": 420, "width": 255, "height": 90, "colour": "#1B2631"})
    for i in range(12):
        x = 50 + i * 42
        mix = ["not-copy-pen", "xor-pen", "black", "white"][i % 4]
        d.append({"op": "stroke-path", "path": [["move", x, 425], ["line", x + 30, 505]], "colour": "#2E86C1",
                  "pen": {"width": 3, "cap": "flat"}, "mix": mix})
        d.append({"op": "line", "from": [x + 10, 425], "to": [x + 40, 505], "colour": "#C0392B", "mix": mix})
    d.append({"op": "fill-path", "path": circle(300, 465, 30), "colour": "#2ECC71", "mix": "xor-pen"})
    d.append({"op": "fill-path", "path": [["rect", 60, 440, 60, 50]], "colour": "#000000", "mix": "not-copy-pen"})
    # Raster operations over fills: the brush and image meet what is there.
    d.append({"op": "fill-rect", "x": 40, "y": 540, "width": 515, "height": 120, "colour": "#AED6F1"})
    ops = [("PATINVERT", True, False), ("DSTINVERT", False, False), ("SRCAND", False, True), ("SRCPAINT", False, True),
           ("MERGECOPY", True, True), ("NOTSRCCOPY", False, True), ("SRCINVERT", False, True), ("BLACKNESS", False, False)]
    for i, (rop, brush, image) in enumerate(ops):
        x, y = 50 + (i % 4) * 125, 550 + (i // 4) * 55
        op = {"op": "bit-blt", "x": x, "y": y, "rop": rop}
        if image:
            op["image"] = "images/swatch-4.bmp" if i % 2 else "images/mark-1.bmp"
        else:
            op["width"], op["height"] = 48, 32
        if brush:
            op["brush"] = {"hatch": "diagonal-cross", "colour": "#C0392B"} if i == 4 else {"colour": "#1F4E79"}
        d.append(op)
    d.append({"op": "stretch-blt", "image": "images/ramp-8.bmp", "x": 430, "y": 560, "width": 100, "height": 80,
              "rop": "SRCAND", "brush": {"colour": "#F5B041"}})
    # White fills: erased boxes over the fills, a white rectangle path.
    d.append({"op": "fill-rect", "x": 40, "y": 690, "width": 515, "height": 110, "colour": "#566573"})
    d.append({"op": "fill-rect", "x": 60, "y": 700, "width": 140, "height": 40, "colour": "#FFFFFF"})
    d.append({"op": "bit-blt", "x": 220, "y": 700, "width": 140, "height": 40, "rop": "WHITENESS"})
    d.append({"op": "fill-path", "path": rounded(380, 700, 150, 40, 8), "colour": "#FFFFFF"})
    for i in range(20):
        d.append({"op": "line", "from": [60 + i * 24, 760], "to": [60 + i * 24, 790], "colour": "#FFFFFF"})
    return {"document": "Form", "pages": [{"paper": "a4", "drawing": d}]}


def slide():
    d = []
    # A landscape-like slide on a portrait page: a vertical gradient down
    # the whole page, a horizontal title bar, a fan of shaded triangles.
    d.append({"op": "gradient-fill", "mode": "vertical",
              "vertices": [[0, 0, "#FDFEFE"], [595, 842, "#AEB6BF"]], "mesh": [[0, 1]]})
    d.append({"op": "gradient-fill", "mode": "horizontal",
              "vertices": [[0, 30, "#0B2545"], [595, 100, "#13A89E"], [-40, 110, "#C0392B"], [300, 118, "#F5B041"]],
              "mesh": [[0, 1], [2, 3]]})
    verts = [[300, 330, "#FFFFFF"]]
    cols = ["#C0392B", "#F39C12", "#27AE60", "#2E86C1", "#8E44AD", "#C0392B"]
    for k in range(6):
        a = math.pi + k * math.pi / 5
        verts.append([r2(300 + 160 * math.cos(a)), r2(330 + 160 * math.sin(a)), cols[k]])
    d.append({"op": "gradient-fill", "mode": "triangles", "vertices": verts,
              "mesh": [[0, k, k + 1] for k in range(1, 6)]})
    # Cards with translucent fills over the gradient.
    for i in range(3):
        x = 40 + i * 180
        d.append({"op": "stroke-and-fill-path", "path": rounded(x, 360, 160, 200, 12), "colour": "#FFFFFF",
                  "stroke-colour": "#34495E", "pen": {"width": 1}, "alpha": 0.7})
        d.append({"op": "gradient-fill", "mode": "vertical", "vertices": [[x + 10, 370, "#D6EAF8"], [x + 150, 400, "#2E86C1"]],
                  "mesh": [[0, 1]], "clip": {"path": rounded(x + 10, 370, 140, 30, 6)}})
    # Indexed images at their own size and stretched, 16-bit ones.
    d.append({"op": "copy-bits", "image": "images/mark-1.bmp", "x": 60, "y": 420})
    d.append({"op": "stretch-blt", "image": "images/mark-1.bmp", "x": 60, "y": 450, "width": 120, "height": 75})
    d.append({"op": "copy-bits", "image": "images/swatch-4.bmp", "x": 240, "y": 420})
    d.append({"op": "stretch-blt", "image": "images/swatch-rle4.bmp", "x": 240, "y": 450, "width": 120, "height": 80})
    d.append({"op": "copy-bits", "image": "images/ramp-8.bmp", "x": 420, "y": 420})
    d.append({"op": "stretch-blt", "image": "images/ramp-rle8.bmp", "x": 420, "y": 450, "width": 120, "height": 90})
    d.append({"op": "stretch-blt", "image": "images/photo-555.bmp", "x": 60, "y": 600, "width": 220, "height": 165})
    d.append({"op": "stretch-blt", "image": "images/photo-565.bmp", "x": 320, "y": 600, "width": 110, "height": 82})
    d.append({"op": "stretch-blt", "image": "images/photo-565.bmp", "x": 450, "y": 600, "width": 40, "height": 30})
    # Partly off the page: a shaded triangle past the right edge, a disc
    # past the bottom.
    d.append({"op": "gradient-fill", "mode": "triangles",
              "vertices": [[520, 640, "#E74C3C"], [680, 700, "#F4D03F"], [540, 800, "#1F4E79"]], "mesh": [[0, 1, 2]]})
    d.append({"op": "fill-path", "path": circle(300, 860, 50), "colour": "#13A89E", "alpha": 0.8})
    return {"document": "Slide", "pages": [{"paper": "a4", "drawing": d}]}


def swatches():
    # A swatch card of what the bands draw pixel by pixel: hatches of every
    # style on their own and over a background, pattern brushes, raster
    # operations over them, indexed images at their own size; everything
    # at whole points and in whole rectangles, so that no edge is left for
    # a reader to draw its own way.
    d = []
    hatches = ["horizontal", "vertical", "forward-diagonal", "backward-diagonal", "cross", "diagonal-cross"]
    colours = ["#C0392B", "#1F4E79", "#B9770E", "#27AE60", "#7D3C98", "#D4AC0D"]
    for i, (h, c) in enumerate(zip(hatches, colours)):
        for k, background in enumerate((None, "#FDF2E9", "#1B2631")):
            brush = {"hatch": h, "colour": c if k < 2 else "#F7DC6F"}
            if background:
                brush["background"] = background
            d.append({"op": "fill-rect", "x": 40 + k * 180, "y": 40 + i * 70, "width": 160, "height": 60,
                      "brush": brush})
    d.append({"op": "fill-rect", "x": 40, "y": 470, "width": 160, "height": 100,
              "brush": {"pattern": "../../examples/images/checker-8x8.bmp"}})
    d.append({"op": "fill-rect", "x": 220, "y": 470, "width": 160, "height": 100, "colour": "#AED6F1"})
    d.append({"op": "bit-blt", "x": 230, "y": 480, "width": 140, "height": 80, "rop": "PATINVERT",
              "brush": {"hatch": "diagonal-cross", "colour": "#C0392B"}})
    d.append({"op": "fill-rect", "x": 400, "y": 470, "width": 160, "height": 100, "colour": "#F5B041"})
    d.append({"op": "bit-blt", "x": 410, "y": 480, "image": "images/mark-1.bmp", "rop": "SRCAND"})
    d.append({"op": "bit-blt", "x": 410, "y": 520, "image": "images/swatch-4.bmp", "rop": "SRCINVERT"})
    for i, image in enumerate(("mark-1", "swatch-4", "swatch-rle4", "ramp-8", "ramp-rle8")):
        d.append({"op": "copy-bits", "image": "images/" + image + ".bmp", "x": 40 + i * 104, "y": 600})
    return {"document": "Swatches", "pages": [{"paper": "a4", "drawing": d}]}


def rules():
    d = []
    # A ruled table of hairlines (one device pixel wide): lines across and
    # down at whole and quarter points, boxes and a stepped outline drawn
    # with a cosmetic pen, some across the bands' edges.
    for i in range(40):
        y = 60 + 17 * i + 0.25 * (i % 4)
        d.append({"op": "line", "from": [40, y], "to": [555, y], "colour": "#000000" if i % 5 else "#1F4E79"})
    for k in range(9):
        x = 40 + 64.25 * k + 0.25 * (k % 3)
        d.append({"op": "line", "from": [x, 60], "to": [x, 724], "colour": "#000000"})
    for i in range(6):
        x, y = 60 + i * 80, 740 + (i % 2) * 10.5
        d.append({"op": "stroke-path", "path": [["rect", x, y, 60, 40.25]], "colour": "#922B21"})
    steps = [["move", 40, 820]]
    for i in range(1, 26):
        steps.append(["line", 40 + 20.5 * i, steps[-1][2]])
        steps.append(["line", 40 + 20.5 * i, 820 - 12 * (i % 2)])
    d.append({"op": "stroke-path", "path": steps, "colour": "#000000"})
    return {"document": "Ruled table", "pages": [{"paper": "a4", "drawing": d}]}


def main():
    for name, job in (("vec-chart", chart()), ("vec-drawing", drawing()), ("vec-brochure", brochure()),
                      ("vec-form", form()), ("vec-slide", slide()), ("vec-rules", rules()),
                      ("vec-swatches", swatches())):
        with open(os.path.join(HERE, name + ".json"), "w") as f:
            text = json.dumps(job, separators=(",", ":"))
            # One drawing operation a line, for readable diffs.
            f.write(text.replace("},{\"op\"", "},\n{\"op\"") + "\n")


if __name__ == "__main__":
    main()
