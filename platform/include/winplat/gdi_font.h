#pragma once
// GDI fonts: logical fonts, their metrics, glyph indexes, outlines and raw
// tables, and private font files. Faces come from the fonts installed on
// the host (through fontconfig and FreeType): "Arial" and "Helvetica" are
// Liberation Sans, "Times New Roman" Liberation Serif, "Courier New" and
// "Courier" Liberation Mono, "MS Shell Dlg 2" and every face not found
// DejaVu Sans. A font asked by one of those Windows names answers that name
// (GetTextFaceW); any other face answers the family it was matched to.
#include "winplat/gdi.h"
#include "winplat/gdi_records.h"
#include "winplat/types.h"

// Weights.
#define FW_DONTCARE 0
#define FW_THIN 100
#define FW_EXTRALIGHT 200
#define FW_LIGHT 300
#define FW_NORMAL 400
#define FW_REGULAR 400
#define FW_MEDIUM 500
#define FW_SEMIBOLD 600
#define FW_BOLD 700
#define FW_EXTRABOLD 800
#define FW_HEAVY 900

// Character sets.
#define ANSI_CHARSET 0
#define DEFAULT_CHARSET 1
#define SYMBOL_CHARSET 2
#define SHIFTJIS_CHARSET 128
#define HANGUL_CHARSET 129
#define GB2312_CHARSET 134
#define CHINESEBIG5_CHARSET 136
#define GREEK_CHARSET 161
#define TURKISH_CHARSET 162
#define HEBREW_CHARSET 177
#define ARABIC_CHARSET 178
#define BALTIC_CHARSET 186
#define RUSSIAN_CHARSET 204
#define THAI_CHARSET 222
#define EASTEUROPE_CHARSET 238
#define OEM_CHARSET 255

// Output precision, clipping precision, quality, pitch and family.
#define OUT_DEFAULT_PRECIS 0
#define OUT_STRING_PRECIS 1
#define OUT_CHARACTER_PRECIS 2
#define OUT_STROKE_PRECIS 3
#define OUT_TT_PRECIS 4
#define OUT_DEVICE_PRECIS 5
#define OUT_RASTER_PRECIS 6
#define OUT_TT_ONLY_PRECIS 7
#define OUT_OUTLINE_PRECIS 8
#define CLIP_DEFAULT_PRECIS 0
#define CLIP_CHARACTER_PRECIS 1
#define CLIP_STROKE_PRECIS 2
#define DEFAULT_QUALITY 0
#define DRAFT_QUALITY 1
#define PROOF_QUALITY 2
#define NONANTIALIASED_QUALITY 3
#define ANTIALIASED_QUALITY 4
#define CLEARTYPE_QUALITY 5
#define CLEARTYPE_NATURAL_QUALITY 6
#define DEFAULT_PITCH 0
#define FIXED_PITCH 1
#define VARIABLE_PITCH 2
#define FF_DONTCARE 0x00
#define FF_ROMAN 0x10
#define FF_SWISS 0x20
#define FF_MODERN 0x30
#define FF_SCRIPT 0x40
#define FF_DECORATIVE 0x50

// tmPitchAndFamily bits.
#define TMPF_FIXED_PITCH 0x01
#define TMPF_VECTOR 0x02
#define TMPF_DEVICE 0x08
#define TMPF_TRUETYPE 0x04

typedef struct tagTEXTMETRICW {
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
    LONG tmOverhang;
    LONG tmDigitizedAspectX;
    LONG tmDigitizedAspectY;
    WCHAR tmFirstChar;
    WCHAR tmLastChar;
    WCHAR tmDefaultChar;
    WCHAR tmBreakChar;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
} TEXTMETRICW, *PTEXTMETRICW, *LPTEXTMETRICW;
static_assert(sizeof(TEXTMETRICW) == 60, "TEXTMETRICW layout");

// The metrics of a TrueType font. The four name fields hold byte offsets
// from the start of the record to the family, face, style and full names,
// which follow the record when the buffer has room for them.
typedef struct _OUTLINETEXTMETRICW {
    UINT otmSize;
    TEXTMETRICW otmTextMetrics;
    BYTE otmFiller;
    PANOSE otmPanoseNumber;
    UINT otmfsSelection;
    UINT otmfsType;
    INT otmsCharSlopeRise;
    INT otmsCharSlopeRun;
    INT otmItalicAngle;
    UINT otmEMSquare;
    INT otmAscent;
    INT otmDescent;
    UINT otmLineGap;
    UINT otmsCapEmHeight;
    UINT otmsXHeight;
    RECT otmrcFontBox;
    INT otmMacAscent;
    INT otmMacDescent;
    UINT otmMacLineGap;
    UINT otmusMinimumPPEM;
    POINT otmptSubscriptSize;
    POINT otmptSubscriptOffset;
    POINT otmptSuperscriptSize;
    POINT otmptSuperscriptOffset;
    UINT otmsStrikeoutSize;
    INT otmsStrikeoutPosition;
    INT otmsUnderscoreSize;
    INT otmsUnderscorePosition;
    PSTR otmpFamilyName;
    PSTR otmpFaceName;
    PSTR otmpStyleName;
    PSTR otmpFullName;
} OUTLINETEXTMETRICW, *POUTLINETEXTMETRICW, *LPOUTLINETEXTMETRICW;
static_assert(sizeof(OUTLINETEXTMETRICW) == 232, "OUTLINETEXTMETRICW layout on 64-bit Windows");

// Character widths: A the space before the glyph's ink, B the ink, C the
// space after it; A + B + C is the advance.
typedef struct _ABC {
    INT abcA;
    UINT abcB;
    INT abcC;
} ABC, *PABC, *LPABC;
static_assert(sizeof(ABC) == 12, "ABC layout");

// 16.16 fixed-point numbers as glyph outlines carry them: value is the
// integer part, fract the fraction in 1/65536.
typedef struct _FIXED {
    WORD fract;
    SHORT value;
} FIXED;
static_assert(sizeof(FIXED) == 4, "FIXED layout");

typedef struct tagPOINTFX {
    FIXED x;
    FIXED y;
} POINTFX, *LPPOINTFX;
static_assert(sizeof(POINTFX) == 8, "POINTFX layout");

// The transform GetGlyphOutlineW applies to a glyph.
typedef struct _MAT2 {
    FIXED eM11;
    FIXED eM12;
    FIXED eM21;
    FIXED eM22;
} MAT2, *LPMAT2;
static_assert(sizeof(MAT2) == 16, "MAT2 layout");

typedef struct _GLYPHMETRICS {
    UINT gmBlackBoxX;
    UINT gmBlackBoxY;
    POINT gmptGlyphOrigin;
    SHORT gmCellIncX;
    SHORT gmCellIncY;
} GLYPHMETRICS, *LPGLYPHMETRICS;
static_assert(sizeof(GLYPHMETRICS) == 20, "GLYPHMETRICS layout");

// A glyph outline (GGO_NATIVE, GGO_BEZIER) is a series of contours, each a
// TTPOLYGONHEADER (cb the contour's bytes with its curves, dwType
// TT_POLYGON_TYPE, pfxStart an on-curve start point) followed by
// TTPOLYCURVE records (wType TT_PRIM_*, cpfx points). Coordinates are 16.16
// pixels from the glyph origin, y up.
typedef struct tagTTPOLYGONHEADER {
    DWORD cb;
    DWORD dwType;
    POINTFX pfxStart;
} TTPOLYGONHEADER, *LPTTPOLYGONHEADER;
static_assert(sizeof(TTPOLYGONHEADER) == 16, "TTPOLYGONHEADER layout");

typedef struct tagTTPOLYCURVE {
    WORD wType;
    WORD cpfx;
    POINTFX apfx[1];
} TTPOLYCURVE, *LPTTPOLYCURVE;
static_assert(sizeof(TTPOLYCURVE) == 12, "TTPOLYCURVE layout");

#define TT_POLYGON_TYPE 24
#define TT_PRIM_LINE 1
#define TT_PRIM_QSPLINE 2
#define TT_PRIM_CSPLINE 3

// GetGlyphOutlineW formats and flags.
#define GGO_METRICS 0
#define GGO_BITMAP 1
#define GGO_NATIVE 2
#define GGO_BEZIER 3
#define GGO_GRAY2_BITMAP 4
#define GGO_GRAY4_BITMAP 5
#define GGO_GRAY8_BITMAP 6
#define GGO_GLYPH_INDEX 0x0080
#define GGO_UNHINTED 0x0100

// GetGlyphIndicesW: a character without a glyph gets 0xFFFF instead of the
// default glyph's index.
#define GGI_MARK_NONEXISTING_GLYPHS 0x0001

#define GDI_ERROR 0xFFFFFFFFu

// AddFontResourceExW: the fonts are for this process only and are not
// listed to other processes.
#define FR_PRIVATE 0x10
#define FR_NOT_ENUM 0x20

// Logical fonts. The LOGFONTW is copied; a face name longer than 31
// characters is cut. CreateFontIndirectW fails (null) for a null record.
HFONT CreateFontIndirectW(const LOGFONTW* font);
HFONT CreateFontW(INT height, INT width, INT escapement, INT orientation, INT weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                  DWORD quality, DWORD pitchAndFamily, LPCWSTR face);

// The face name of the DC's font into count characters (cut, terminated).
// Answers the characters copied with the terminator, or with a null buffer
// the length the name needs with it; 0 on failure.
INT GetTextFaceW(HDC dc, INT count, LPWSTR face);

// Metrics of the DC's font in pixels (logical units in MM_TEXT).
BOOL GetTextMetricsW(HDC dc, LPTEXTMETRICW metrics);
// With a null buffer answers the size the whole record and its names need;
// else copies at most `size` bytes of it and answers non-zero. 0 on failure.
UINT GetOutlineTextMetricsW(HDC dc, UINT size, LPOUTLINETEXTMETRICW metrics);

// Extents of a text as one line: the sum of the characters' advances and the
// font's height.
BOOL GetTextExtentPoint32W(HDC dc, LPCWSTR text, INT count, LPSIZE size);
// As GetTextExtentPoint32W; also the number of characters that fit within
// maxExtent (when fit is not null) and each character's end (dx).
BOOL GetTextExtentExPointW(HDC dc, LPCWSTR text, INT count, INT maxExtent, LPINT fit, LPINT dx, LPSIZE size);
BOOL GetCharABCWidthsW(HDC dc, UINT first, UINT last, LPABC widths);
BOOL GetCharWidth32W(HDC dc, UINT first, UINT last, LPINT widths);

// The glyph index of each UTF-16 unit, from the font's character map. A unit
// without a glyph gets 0 (the default glyph), or 0xFFFF with
// GGI_MARK_NONEXISTING_GLYPHS. Answers count, or GDI_ERROR.
DWORD GetGlyphIndicesW(HDC dc, LPCWSTR text, INT count, LPWORD indices, DWORD flags);

// One glyph's metrics and outline (GGO_NATIVE, GGO_BEZIER, with
// GGO_GLYPH_INDEX and GGO_UNHINTED) or metrics alone (GGO_METRICS). With no
// buffer (or size 0) answers the bytes the outline needs; else writes it
// and answers the bytes written. GDI_ERROR for a null transform, a buffer
// too small, a format not offered or a glyph that cannot be read.
DWORD GetGlyphOutlineW(HDC dc, UINT character, UINT format, LPGLYPHMETRICS metrics, DWORD size, LPVOID buffer,
                       const MAT2* transform);

// The font file's bytes: table 0 is the whole file, any other value a table
// tag as four bytes in reading order (so the DWORD of 'cmap' is 0x70616D63).
// With a null buffer or size 0 answers the bytes from offset to the end of
// the table; else copies at most size bytes and answers the count. GDI_ERROR
// for a table the font lacks, an offset past its end, or a table that lies
// past the end of the file.
DWORD GetFontData(HDC dc, DWORD table, DWORD offset, PVOID buffer, DWORD size);

// Font files. AddFontResourceExW answers the number of faces added (0 for a
// file that is not a font); FR_PRIVATE fonts are found by their family name
// before the installed ones. RemoveFontResourceExW takes them away again
// (fonts already created keep their face).
INT AddFontResourceExW(LPCWSTR path, DWORD flags, PVOID reserved);
BOOL RemoveFontResourceExW(LPCWSTR path, DWORD flags, PVOID reserved);
