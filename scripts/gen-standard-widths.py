#!/usr/bin/env python3
"""Writes pdf/PdfStandardFontWidths.cpp: the widths of the 14 standard PDF
fonts per byte code, from the Adobe Font Metrics files of fonts-urw-base35
(the metric-compatible fonts poppler shows the standard fonts with).

Fonts 0 to 11 are indexed by their WinAnsiEncoding code (the glyph names
below, ISO 32000-1 Annex D); Symbol and ZapfDingbats by their built-in
encoding (the AFM's own codes). Codes without a glyph are 0. The script
refuses to write a table that misses a telling row.

Usage: scripts/gen-standard-widths.py [AFM_FOLDER] > pdf/PdfStandardFontWidths.cpp
"""
import os
import sys

AFM_FOLDERS = ["/usr/share/fonts/type1/urw-base35", "/usr/share/fonts/type1/gsfonts"]

# Standard font index -> (PDF name, AFM file name without ".afm").
FONTS = [
    ("Helvetica", "NimbusSans-Regular"),
    ("Helvetica-Bold", "NimbusSans-Bold"),
    ("Helvetica-Oblique", "NimbusSans-Italic"),
    ("Helvetica-BoldOblique", "NimbusSans-BoldItalic"),
    ("Times-Roman", "NimbusRoman-Regular"),
    ("Times-Bold", "NimbusRoman-Bold"),
    ("Times-Italic", "NimbusRoman-Italic"),
    ("Times-BoldItalic", "NimbusRoman-BoldItalic"),
    ("Courier", "NimbusMonoPS-Regular"),
    ("Courier-Bold", "NimbusMonoPS-Bold"),
    ("Courier-Oblique", "NimbusMonoPS-Italic"),
    ("Courier-BoldOblique", "NimbusMonoPS-BoldItalic"),
    ("Symbol", "StandardSymbolsPS"),
    ("ZapfDingbats", "D050000L"),
]

# WinAnsiEncoding: byte code -> glyph name; codes not listed have no glyph.
WIN_ANSI = {
    32: "space", 33: "exclam", 34: "quotedbl", 35: "numbersign", 36: "dollar", 37: "percent",
    38: "ampersand", 39: "quotesingle", 40: "parenleft", 41: "parenright", 42: "asterisk", 43: "plus",
    44: "comma", 45: "hyphen", 46: "period", 47: "slash", 58: "colon", 59: "semicolon", 60: "less",
    61: "equal", 62: "greater", 63: "question", 64: "at", 91: "bracketleft", 92: "backslash",
    93: "bracketright", 94: "asciicircum", 95: "underscore", 96: "grave", 123: "braceleft", 124: "bar",
    125: "braceright", 126: "asciitilde",
    128: "Euro", 130: "quotesinglbase", 131: "florin", 132: "quotedblbase", 133: "ellipsis", 134: "dagger",
    135: "daggerdbl", 136: "circumflex", 137: "perthousand", 138: "Scaron", 139: "guilsinglleft", 140: "OE",
    142: "Zcaron", 145: "quoteleft", 146: "quoteright", 147: "quotedblleft", 148: "quotedblright",
    149: "bullet", 150: "endash", 151: "emdash", 152: "tilde", 153: "trademark", 154: "scaron",
    155: "guilsinglright", 156: "oe", 158: "zcaron", 159: "Ydieresis",
    160: "space", 161: "exclamdown", 162: "cent", 163: "sterling", 164: "currency", 165: "yen",
    166: "brokenbar", 167: "section", 168: "dieresis", 169: "copyright", 170: "ordfeminine",
    171: "guillemotleft", 172: "logicalnot", 173: "hyphen", 174: "registered", 175: "macron", 176: "degree",
    177: "plusminus", 178: "twosuperior", 179: "threesuperior", 180: "acute", 181: "mu", 182: "paragraph",
    183: "periodcentered", 184: "cedilla", 185: "onesuperior", 186: "ordmasculine", 187: "guillemotright",
    188: "onequarter", 189: "onehalf", 190: "threequarters", 191: "questiondown",
}
for i, name in enumerate(["zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"]):
    WIN_ANSI[48 + i] = name
for i in range(26):
    WIN_ANSI[65 + i] = chr(65 + i)
    WIN_ANSI[97 + i] = chr(97 + i)
for i, name in enumerate(
    "Agrave Aacute Acircumflex Atilde Adieresis Aring AE Ccedilla Egrave Eacute Ecircumflex Edieresis "
    "Igrave Iacute Icircumflex Idieresis Eth Ntilde Ograve Oacute Ocircumflex Otilde Odieresis multiply "
    "Oslash Ugrave Uacute Ucircumflex Udieresis Yacute Thorn germandbls "
    "agrave aacute acircumflex atilde adieresis aring ae ccedilla egrave eacute ecircumflex edieresis "
    "igrave iacute icircumflex idieresis eth ntilde ograve oacute ocircumflex otilde odieresis divide "
    "oslash ugrave uacute ucircumflex udieresis yacute thorn ydieresis".split()):
    WIN_ANSI[192 + i] = name

# (font index, code, width) rows every table must hold.
TELLING = [
    (0, 65, 667), (0, 64, 1015), (0, 39, 191), (1, 65, 722), (1, 39, 238), (4, 65, 722), (4, 39, 180),
    (5, 65, 722), (6, 65, 611), (7, 65, 667), (0, 128, 556), (1, 128, 556), (2, 128, 556), (3, 128, 556),
    (8, 128, 600), (9, 128, 600), (10, 128, 600), (11, 128, 600),
] + [(i, 32, 278) for i in range(4)] + [(i, 32, 250) for i in range(4, 8)] + \
    [(i, 32, 600) for i in range(8, 12)] + [(12, 32, 250), (13, 32, 278)]


def read_afm(path):
    """Glyph name -> width, and code -> width for the encoded glyphs."""
    by_name, by_code = {}, {}
    in_metrics = False
    with open(path, encoding="latin-1") as afm:
        for line in afm:
            if line.startswith("StartCharMetrics"):
                in_metrics = True
                continue
            if line.startswith("EndCharMetrics"):
                break
            if not in_metrics:
                continue
            fields = {}
            for part in line.split(";"):
                words = part.split()
                if len(words) >= 2:
                    fields[words[0]] = words[1]
            if "N" not in fields or "WX" not in fields:
                continue
            width = int(round(float(fields["WX"])))
            by_name[fields["N"]] = width
            code = int(fields.get("C", "-1"))
            if 0 <= code <= 255:
                by_code[code] = width
    return by_name, by_code


def build_tables(folder):
    tables = []
    for index, (pdf_name, afm_name) in enumerate(FONTS):
        by_name, by_code = read_afm(os.path.join(folder, afm_name + ".afm"))
        row = [0] * 256
        if index < 12:
            for code, glyph in WIN_ANSI.items():
                if glyph not in by_name:
                    sys.exit("%s: no glyph %s for code %d" % (afm_name, glyph, code))
                row[code] = by_name[glyph]
            if index >= 8:  # every defined code of the Courier fonts
                row = [600 if w else 0 for w in row]
        else:
            for code, width in by_code.items():
                row[code] = width
        tables.append(row)
    for index, code, width in TELLING:
        if tables[index][code] != width:
            sys.exit("%s code %d is %d, not %d" % (FONTS[index][0], code, tables[index][code], width))
    return tables


def main():
    folders = sys.argv[1:] or AFM_FOLDERS
    folder = next((f for f in folders if os.path.exists(os.path.join(f, FONTS[0][1] + ".afm"))), None)
    if not folder:
        sys.exit("no standard font metrics found in " + ", ".join(folders))
    tables = build_tables(folder)
    out = sys.stdout
    out.write("// Generated by scripts/gen-standard-widths.py from the font metrics of\n")
    out.write("// fonts-urw-base35; do not edit. Widths in thousandths of the em per byte\n")
    out.write("// code: WinAnsiEncoding for fonts 0 to 11, the built-in encoding for\n")
    out.write("// Symbol and ZapfDingbats; 0 where the encoding has no glyph.\n")
    out.write('#include "pdf/PdfStandardFonts.h"\n\n')
    out.write("const uint16_t kStandardFontWidths[kStandardFontCount][256] = {\n")
    for index, row in enumerate(tables):
        out.write("    // %d %s\n    {\n" % (index, FONTS[index][0]))
        for start in range(0, 256, 16):
            out.write("        " + ", ".join("%d" % w for w in row[start:start + 16]) + ",\n")
        out.write("    },\n")
    out.write("};\n")


if __name__ == "__main__":
    main()
