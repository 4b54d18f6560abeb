#pragma once
// One drawing operation of a page program, in device units of the whole
// page (288 dpi, origin at the top left, y downward; paths in FIX). The page
// player turns it into the DDI call GDI would make, once for every band it
// touches, with band-relative coordinates and a clip cut to the band.
#include <string>
#include <vector>

#include "winplat/ddi.h"
#include "winplat/engine_build.h"

enum class UnidrvDrawKind {
    FillRect,           // DrvBitBlt of a brush on rect, the mix turned into a ROP4
    FillPath,           // DrvFillPath
    StrokePath,         // DrvStrokePath
    StrokeAndFillPath,  // DrvStrokeAndFillPath
    Line,               // DrvLineTo from `from` to `to`
    Text,               // DrvTextOut of a run in a logical font (see UnidrvText)
};

enum class UnidrvClipKind {
    None,   // only the band limits the drawing
    Rects,  // a region of rectangles that do not overlap
    Path,   // the inside of a path
};

struct UnidrvClip {
    UnidrvClipKind kind = UnidrvClipKind::None;
    std::vector<RECTL> rects;             // Rects: page coordinates, right and bottom exclusive
    winplat::engine::PathBuilder path;    // Path: page coordinates in FIX
};

// A solid brush of a colour, or one without a solid colour (a pattern). A
// translucent brush (opacity below 255) is the host's own: GDI has none.
struct UnidrvBrush {
    bool solid = true;
    COLORREF colour = 0;  // red in the low byte
    BYTE opacity = 255;
};

// The pen of strokes: geometric of the given width, or cosmetic (one pixel).
// A geometric pen's width and style are world units, which xform takes to
// device units (its offsets are not used).
struct UnidrvPen {
    bool geometric = false;
    FLOATL width = 1.0f;
    ULONG join = JOIN_MITER;
    ULONG endCap = ENDCAP_BUTT;
    FLOATL miterLimit = 10.0f;
    std::vector<FLOAT_LONG> style;  // dash and gap lengths; empty: a solid line
    bool startGap = false;
    bool alternate = false;         // a cosmetic pen lighting every other pixel
    XFORML xform = {1, 0, 0, 1, 0, 0};
};

// A run of text as an application hands it to ExtTextOutW: one line of
// UTF-16 text in a logical font (lfHeight in device units; negative: the
// character height), its reference point the top left of its cell
// (TA_TOP | TA_LEFT), rotated by the font's escapement about that point.
// The engine realises the font and lays the run out (winplat/engine_build.h,
// LayOutTextRun); the op's brush is the text colour.
struct UnidrvText {
    std::u16string text;
    LOGFONTW font{};
    POINTL origin{};
    // ETO_GLYPH_INDEX: the run is handed as the glyph indexes of its
    // characters (SO_GLYPHINDEX_TEXTOUT), its text still with it.
    bool glyphIndex = false;
    // OPAQUE background: the cell, or opaqueRect when hasOpaqueRect
    // (ETO_OPAQUE), filled in the background colour under the glyphs.
    bool opaque = false;
    COLORREF background = 0xFFFFFF;
    bool hasOpaqueRect = false;
    RECTL opaqueRect{};
};

struct UnidrvDrawOp {
    UnidrvDrawKind kind = UnidrvDrawKind::FillRect;
    RECTL rect{};                        // FillRect
    winplat::engine::PathBuilder path;   // the path operations
    POINTL from{};                       // Line
    POINTL to{};
    UnidrvBrush brush;                   // FillRect, FillPath, the fill of StrokeAndFillPath
    UnidrvBrush strokeBrush;             // StrokePath, Line, the stroke of StrokeAndFillPath
    UnidrvPen pen;
    MIX mix = R2_COPYPEN | (R2_COPYPEN << 8);
    FLONG fillMode = FP_ALTERNATEMODE;
    UnidrvText text;                     // Text
    UnidrvClip clip;
};
