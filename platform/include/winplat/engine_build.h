#pragma once
// Builders of graphics-engine objects for the print host and the tests:
// what GDI makes from an application's drawing before it calls a driver's
// DDI functions. These are the platform's own functions, not Windows API,
// and the system's code never calls them.
//
// Ownership: every object made here belongs to its maker until the matching
// Delete... call, which refuses (FALSE) an object it did not make, one the
// engine owns (a font's transform or glyph outline) and one already freed.
// Coordinates are device units of the surface, or FIX (28.4) where the
// type says so.
#include <vector>

#include "winplat/ddi.h"

namespace winplat {
namespace engine {

// --- Devices and surfaces -------------------------------------------------

// A device of the engine; EngAssociateSurface ties surfaces to it and gives
// them its dhpdev (for a printer driver, the address of its DEVOBJ).
HDEV CreateDevice(DHPDEV dhpdev);
BOOL DeleteDevice(HDEV hdev);

// A bitmap surface of the device, locked: EngCreateBitmap (over the
// caller's memory when bits is given, stride bytes a row), then
// EngAssociateSurface and EngLockSurface. Null on failure.
SURFOBJ* CreateBandSurface(HDEV hdev, SIZEL size, ULONG format, FLONG flags, PVOID bits, LONG stride);
// Unlocks and deletes a surface made by CreateBandSurface.
BOOL DeleteBandSurface(SURFOBJ* pso);

// --- Paths ----------------------------------------------------------------

// One figure of a path: its start point, then runs of lines or of Bézier
// curves (three points each).
struct PathRun {
    bool bezier;
    std::vector<POINTFIX> points;
};
struct PathFigure {
    POINTFIX start;
    std::vector<PathRun> runs;
    bool closed;
    bool resetStyle;  // its first batch carries PD_RESETSTYLE
};

// Collects figures in FIX coordinates. A segment after CloseFigure starts
// a new figure at the closed one's start, as GDI does. A segment or a close
// before the first MoveTo makes the builder fail: Create then returns null.
class PathBuilder
{
public:
    void MoveTo(POINTFIX point, bool resetStyle = true);
    void LineTo(POINTFIX point);
    void BezierTo(POINTFIX control1, POINTFIX control2, POINTFIX end);
    void CloseFigure();

    // A new PATHOBJ of the figures. fl may add PO_ELLIPSE and
    // PO_ALL_INTEGERS (refused, null, unless every point is a whole device
    // unit); PO_BEZIERS is set when the path has curves.
    PATHOBJ* Create(FLONG fl = 0) const;

    const std::vector<PathFigure>& Figures() const { return figures_; }
    bool Failed() const { return failed_; }

private:
    void Append(bool bezier, const POINTFIX* points, size_t count);

    std::vector<PathFigure> figures_;
    bool failed_ = false;
};

BOOL DeletePathObj(PATHOBJ* ppo);

// --- Clip regions ---------------------------------------------------------

// A trivial clip (nothing clipped) whose rclBounds is the drawing's bounds.
CLIPOBJ* CreateTrivialClip(const RECTL& bounds);
// A clip to one rectangle (DC_RECT).
CLIPOBJ* CreateRectClip(const RECTL& rect);
// A clip to a region of rectangles that do not overlap, kept in the given
// order (the order CD_ANY enumerates); empty rectangles are dropped. One
// rectangle left gives DC_RECT, none an empty DC_RECT clip.
CLIPOBJ* CreateRegionClip(const RECTL* rects, ULONG count);
// A clip to the inside of a path (DC_COMPLEX, TC_PATHOBJ); its bounds are
// the path's, rounded out to whole device units, and cut to *cut when given
// (GDI cuts a banding driver's clip bounds to the band). Null when the
// builder failed.
CLIPOBJ* CreatePathClip(const PathBuilder& path, const RECTL* cut = nullptr);
BOOL DeleteClipObj(CLIPOBJ* pco);

// --- Brushes and line attributes ------------------------------------------

// A solid brush of a COLORREF colour; iSolidColor is that colour as an
// index of a PAL_BGR or PAL_RGB device. Null for another palette mode.
// GDI's brushes are opaque; a brush of the print host's translucent
// drawing has an opacity below 255, which BRUSHOBJ_ulGetBrushColor reports
// as transparency (255 - opacity) in the top byte of its colour, so that an
// opaque brush reads as on Windows. Opacity 0 draws nothing: such a brush
// is refused (null).
BRUSHOBJ* CreateSolidBrushObj(COLORREF colour, ULONG paletteMode = PAL_BGR, BYTE opacity = 255);
// A brush without a solid colour (a pattern or hatch): iSolidColor and
// BRUSHOBJ_ulGetBrushColor give 0xFFFFFFFF.
BRUSHOBJ* CreatePatternBrushObj();
BOOL DeleteBrushObj(BRUSHOBJ* pbo);

// A geometric line of the given width in device units.
LINEATTRS GeometricLineAttrs(FLOATL width, ULONG join, ULONG endCap, FLOATL miterLimit);
// A cosmetic line, one pixel wide.
LINEATTRS CosmeticLineAttrs();
// Makes the line styled: style holds count dash and gap lengths (FLOATL for
// geometric lines) and must outlive the attributes; startGap makes the
// first entry a gap.
void SetLineStyle(LINEATTRS* attrs, FLOAT_LONG* style, ULONG count, bool startGap);

// --- Transforms, text and fonts -------------------------------------------

XFORMOBJ* CreateXformObj(const XFORML& xform);
BOOL DeleteXformObj(XFORMOBJ* pxo);

// A string of count glyphs (each its handle and origin; pgdf is ignored),
// with the run's text when text is given (count characters, copied).
STROBJ* CreateStrObj(const GLYPHPOS* glyphs, ULONG count, LPCWSTR text, const RECTL& background,
                     FLONG accel);
BOOL DeleteStrObj(STROBJ* pstro);

// A realised font. Its metrics and outlines come from the caller for now;
// a builder that reads them from an installed font file belongs beside this
// one when the GDI font stand-in can supply them.
struct FontDescription {
    LPCWSTR faceName = u"";
    LPCWSTR familyName = nullptr;  // null: the face name
    LPCWSTR styleName = nullptr;   // null: ""
    FWORD unitsPerEm = 2048;
    FWORD ascender = 0;
    FWORD descender = 0;     // positive, below the baseline
    USHORT weight = 400;     // usWinWeight
    USHORT selection = 0;    // FM_SEL_... flags
    BYTE charSet = 0;
    XFORML xform = {1, 0, 0, 1, 0, 0};  // notional space to device space
    SIZE resolution = {288, 288};       // sizLogResPpi
    FLONG fontType = FO_TYPE_TRUETYPE;
};
FONTOBJ* CreateFontObj(const FontDescription& description);
// Gives the glyph an outline (in FIX, relative to the glyph's origin) and
// an advance width; replaces an earlier one of the same glyph.
BOOL AddGlyphOutline(FONTOBJ* pfo, HGLYPH glyph, const PathBuilder& outline, FIX advance);
// Frees the font with its transform and glyph outlines.
BOOL DeleteFontObj(FONTOBJ* pfo);

}  // namespace engine
}  // namespace winplat
