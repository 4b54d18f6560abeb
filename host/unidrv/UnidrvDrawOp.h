#pragma once
// One drawing operation of a page program, in device units of the whole
// page (288 dpi, origin at the top left, y downward; paths in FIX). The page
// player turns it into the DDI call GDI would make, once for every band it
// touches, with band-relative coordinates and a clip cut to the band.
#include <string>
#include <vector>

#include "host/unidrv/UnidrvImage.h"
#include "winplat/ddi.h"
#include "winplat/engine_build.h"

enum class UnidrvDrawKind {
    FillRect,           // DrvBitBlt of a brush on rect, the mix turned into a ROP4
    FillPath,           // DrvFillPath
    StrokePath,         // DrvStrokePath
    StrokeAndFillPath,  // DrvStrokeAndFillPath
    Line,               // DrvLineTo from `from` to `to`
    Text,               // DrvTextOut of a run in a logical font (see UnidrvText)
    // The raster operations (UnidrvRaster): an application's bitmap, a
    // brush or colours put onto rect, the destination.
    CopyBits,           // DrvCopyBits of image's source part, unscaled
    BitBlt,             // DrvBitBlt of the image (if any) and brush under rop4, unscaled
    StretchBlt,         // DrvStretchBlt, or DrvStretchBltROP when hasRop
    PlgBlt,             // DrvPlgBlt onto the parallelogram of corners
    AlphaBlend,         // DrvAlphaBlend with blend
    TransparentBlt,     // DrvTransparentBlt leaving out the key colour
    GradientFill,       // DrvGradientFill of vertices and mesh
    Paint,              // DrvPaint of the clip region with the brush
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
// A hatch brush (hatch 0 to 5, GDI's HS_ styles) draws its lines in colour
// on background; a pattern brush repeats pattern from the page's origin.
struct UnidrvBrush {
    bool solid = true;
    COLORREF colour = 0;  // red in the low byte
    BYTE opacity = 255;
    ULONG hatch = kNoHatch;
    COLORREF background = 0xFFFFFF;
    UnidrvImageRef pattern;

    static constexpr ULONG kNoHatch = 0xFFFFFFFF;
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

// What a raster operation takes besides its destination rect (page device
// units): the source image and the part of it used (its pixels, right and
// bottom exclusive), the raster operation, the stretch mode, the blend, the
// key colour, the gradient.
struct UnidrvRaster {
    UnidrvImageRef image;
    RECTL source{};
    ROP4 rop4 = 0xCCCC;     // SRCCOPY
    bool hasRop = false;    // StretchBlt: DrvStretchBltROP with rop4 and the brush
    bool hasBrush = false;  // the op's brush takes part
    ULONG stretchMode = 3;  // COLORONCOLOR
    POINTFIX corners[3] = {};  // PlgBlt: the images's top left, top right and bottom left
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, 0};
    ULONG transparentColour = 0;  // TransparentBlt: the key in the source's own format
    std::vector<TRIVERTEX> vertices;  // GradientFill, page device units
    std::vector<ULONG> mesh;          // GRADIENT_RECT pairs or GRADIENT_TRIANGLE triples
    ULONG gradientMode = GRADIENT_FILL_RECT_H;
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
    UnidrvRaster raster;                 // the raster operations
};
