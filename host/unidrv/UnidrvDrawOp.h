#pragma once
// One drawing operation of a page program, in device units of the whole
// page (288 dpi, origin at the top left, y downward; paths in FIX). The page
// player turns it into the DDI call GDI would make, once for every band it
// touches, with band-relative coordinates and a clip cut to the band.
#include <vector>

#include "winplat/ddi.h"
#include "winplat/engine_build.h"

enum class UnidrvDrawKind {
    FillRect,           // DrvBitBlt of a brush on rect, the mix turned into a ROP4
    FillPath,           // DrvFillPath
    StrokePath,         // DrvStrokePath
    StrokeAndFillPath,  // DrvStrokeAndFillPath
    Line,               // DrvLineTo from `from` to `to`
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
    UnidrvClip clip;
};
