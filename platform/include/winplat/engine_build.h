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

// --- Colour translations --------------------------------------------------

// What GDI hands a driver to take a source bitmap's colour indices to the
// device's (XLATEOBJ_iXlate). A trivial translation (XO_TRIVIAL) leaves
// every index as it is.
XLATEOBJ* CreateTrivialXlateObj();
// XO_TABLE: source index i becomes indices[i] (count entries, 1 to 65536,
// copied). Null for another count.
XLATEOBJ* CreateTableXlateObj(const ULONG* indices, ULONG count);
// XO_TABLE from an indexed source's colour table (a DIB's RGBQUADs, count
// of them, 1 to 65536): each entry becomes its colour's index in a PAL_BGR
// or PAL_RGB device. Null for another mode or count.
XLATEOBJ* CreatePaletteXlateObj(const RGBQUAD* colours, ULONG count, ULONG destMode = PAL_BGR);
// A source of bit fields (16- and 32-bit DIBs, or 24-bit ones read as
// 0xRRGGBB with masks 0xFF0000, 0xFF00, 0xFF): XLATEOBJ_iXlate takes each
// channel out of a source value by its mask. The three masks must be
// non-zero, contiguous and not overlap; the destination PAL_BGR or PAL_RGB.
// Null otherwise.
XLATEOBJ* CreateBitfieldsXlateObj(FLONG red, FLONG green, FLONG blue, ULONG destMode = PAL_BGR);
BOOL DeleteXlateObj(XLATEOBJ* pxlo);

// --- Pattern and hatch brushes --------------------------------------------

// The driver function BRUSHOBJ_pvGetRbrush calls to realise a brush drawn
// on a surface of the device: the device's DrvRealizeBrush as GDI routes it
// (a rendering plug-in's hook, or the driver's own). Null takes it away.
BOOL SetDeviceBrushRealizer(HDEV hdev, PFN_DrvRealizeBrush realize);
// A hatch brush of an HS_ style, its lines in foreground, the rest in
// background (an opaque background, as GDI's OPAQUE mode), realised for
// target's device. The engine makes its 8 x 8 1-bit pattern (bit 1 the
// lines; row 0 on top): HS_HORIZONTAL row 0, HS_VERTICAL column 0,
// HS_FDIAGONAL the pixels (i, i), HS_BDIAGONAL (7 - i, i), HS_CROSS and
// HS_DIAGCROSS both of each pair; and its translation of index 1 to the
// foreground and 0 to the background in the device's palette mode
// (PAL_BGR or PAL_RGB). iSolidColor is 0xFFFFFFFF. Null for another style
// or mode.
BRUSHOBJ* CreateHatchBrushObj(ULONG hatch, COLORREF foreground, COLORREF background, SURFOBJ* target,
                              ULONG paletteMode = PAL_BGR);
// A pattern brush of a bitmap (any format of 1 to 32 bits) whose colours
// xlate takes to the device's, realised for target's device with iHatch
// HS_DDI_MAX. pattern and xlate stay the caller's and must outlive the
// brush. Null without a pattern the engine made.
BRUSHOBJ* CreatePatternBrushObj(SURFOBJ* pattern, XLATEOBJ* xlate, SURFOBJ* target);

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
    USHORT embedding = 0;    // fsType
    FWORD underscoreSize = 0;
    FWORD underscorePosition = 0;  // its middle, above the baseline (negative: below)
    FWORD strikeoutSize = 0;
    FWORD strikeoutPosition = 0;   // its top, above the baseline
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

// --- Fonts realised from logical fonts, and the runs laid out in them -----

// The font GDI realises for a logical font (lfHeight in device units) on a
// device of the given resolution, over the faces GDI's own font calls
// match (winplat/gdi_font.h); null when no face can be opened.
// - IFIMETRICS: the face name GetTextFaceW answers, the family and style of
//   the matched face, its weight (700 when bold is simulated),
//   FM_SEL_BOLD and FM_SEL_ITALIC for the face's own or simulated style,
//   FM_SEL_UNDERSCORE and FM_SEL_STRIKEOUT for lfUnderline and lfStrikeOut,
//   FM_SEL_REGULAR otherwise; the face's units per em, ascender and
//   descender (its Windows metrics), underline and strike-out.
// - The transform (FONTOBJ_pxoGetXform) takes notional units, with y
//   measured downward as in device space, to device units: it scales by the
//   em in pixels over the units per em and turns by lfEscapement (tenths of
//   a degree, counter-clockwise on the page). Upright, (0, 10000) maps to
//   (0, +k); at an escapement of 900 to (+k, 0).
// - Glyph handles are the face's glyph indexes; FONTOBJ_cGetGlyphs with
//   FO_PATHOBJ hands out a glyph's outline in FIX relative to its origin
//   (FreeType's unscaled points through the transform, quadratic pieces as
//   the cubic curves they are), loaded when first asked for.
// - flFontType: FO_TYPE_TRUETYPE (FO_TYPE_OPENTYPE for a CFF face), with
//   FO_SIM_BOLD and FO_SIM_ITALIC for a simulated style.
FONTOBJ* CreateFontObjForLogFont(const LOGFONTW& font, SIZE resolution = SIZE{288, 288});

// A run of text laid out as GDI hands it to DrvTextOut. Device units.
struct TextRunLayout {
    // One glyph for every UTF-16 unit: its glyph index (0 where the face has
    // none) and its origin on the baseline, the rounded running sum of the
    // advances before it along the baseline's direction.
    std::vector<GLYPHPOS> glyphs;
    // rclBkGround: the bounds of the run's cell (ascent plus descent high,
    // the sum of the advances long), turned with the run.
    RECTL background{};
    // prclExtra: the underline and strike-out bars of a run whose
    // escapement is a multiple of 90 degrees, without the closing zeros.
    std::vector<RECTL> extraRects;
    // The same bars of a run at any other angle, as closed figures in FIX,
    // which GDI fills as paths since rectangles cannot hold them.
    std::vector<PathBuilder> extraPaths;
    // All the run may touch: the cell, every glyph's ink and the bars.
    RECTL bounds{};
};
// Lays out count UTF-16 units of text in a font of CreateFontObjForLogFont
// with the top left of the cell (TA_TOP | TA_LEFT) at reference. FALSE
// for any other font, no text or no memory.
BOOL LayOutTextRun(FONTOBJ* pfo, LPCWSTR text, ULONG count, POINTL reference, TextRunLayout* layout);

}  // namespace engine
}  // namespace winplat
