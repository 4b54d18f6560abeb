#pragma once
// The band renderer Unidrv's drawing functions use by default: it draws as
// GDI does, without anti-aliasing, into the 24-bit BGR band.
//
// Every drawing is rasterised by cairo into an 8-bit coverage mask over the
// part of the band it may touch (UnidrvBandMask), cut to the clip
// (UnidrvClipArea: rectangles, or a path applied to the mask), and the
// covered pixels are then changed by the foreground raster operation of the
// MIX or ROP4 with the brush's colour (UnidrvPixelWriter): R2_COPYPEN stores
// the colour, R2_NOTCOPYPEN its inverse, R2_XORPEN exclusive-ors it in,
// R2_BLACK and R2_WHITE need no colour, R2_NOP changes nothing, and the
// other ROP2 codes work bit by bit. A translucent brush of the host (its
// colour's top byte holds the transparency) lays the result over the pixel
// with its opacity. Fills and clip paths take the pixels whose centres,
// (x + 1/2, y + 1/2) in device space, lie inside (UnidrvFillSpans), as
// rectangles of whole units do; strokes are laid out by UnidrvPathReader's
// convention for cairo.
//
// - FillPath: the path by the even-odd rule, or the winding rule for
//   FP_WINDINGMODE, each pixel whose centre (x + 1/2, y + 1/2) lies inside,
//   a centre on a top or left edge included (UnidrvFillSpans).
// - StrokePath: a geometric pen (LA_GEOMETRIC) is stroked by cairo with its
//   width, end caps, joins, miter limit and style, all in world units
//   through the XFORMOBJ's linear part (a pen narrower than a pixel on the
//   device is drawn one pixel wide); a cosmetic pen draws one-pixel lines
//   with its style (UnidrvThinLine). A styled geometric line goes on with
//   its style from figure to figure unless a figure starts it anew.
// - StrokeAndFillPath: the fill under the stroke, each pixel changed once,
//   both with the fill mix; the stroke in pboStroke's colour.
// - LineTo: a solid cosmetic line.
// - BitBlt without a source and Paint: brush fills of their rectangle or
//   clip region.
// - TextOut: the opaque rectangle in the opaque brush, then every glyph's
//   outline (FONTOBJ_cGetGlyphs with FO_PATHOBJ, at the glyph's origin) by
//   the winding rule in the fore brush with the foreground mix, then the
//   extra rectangles (underline and strike-out, up to the one of zeros) in
//   the fore brush; all within the clip.
// - GradientFill: rectangles (GRADIENT_FILL_RECT_H and _V), each channel
//   interpolated from one edge's colour to the other's at the pixel's
//   centre; triangles (GRADIENT_FILL_TRIANGLE), each pixel whose centre is
//   inside (on a shared edge, in exactly one of the two) taking the colours
//   of the corners weighted by its barycentric coordinates.
// - AlphaBlend: the engine's EngAlphaBlend (constant alpha, or a 32-bit
//   premultiplied source with AC_SRC_ALPHA), once per clip rectangle, and
//   for a path clip only inside the path.
//
// Bitmaps (UnidrvCairoRenderer_blits.cpp). Source pixels of any format of 1
// to 32 bits go through the call's XLATEOBJ (UnidrvSourcePixels); source
// pixels outside the source surface leave the destination as it is.
// - BitBlt and CopyBits: the ternary operation of the ROP4's foreground
//   code (and, with a 1-bit mask, its background code where the mask bit
//   is 0) of brush, source and destination, every code worked out from its
//   bits (UnidrvRop3). CopyBits is SRCCOPY. A source that is the target
//   itself is read from a copy taken first.
// - StretchBlt and StretchBltROP: the source rectangle onto the destination
//   rectangle, mirrored where one of them is inverted. Where a destination
//   pixel covers more than one source pixel, BLACKONWHITE ands them (black
//   wins), WHITEONBLACK ors them, HALFTONE averages them; COLORONCOLOR (and
//   every mode when enlarging) takes the source pixel under the
//   destination pixel's centre. StretchBltROP then applies its ROP4's
//   foreground code with its brush, aligned to pptlHTOrg.
// - PlgBlt: the source rectangle onto the parallelogram pptfx (FIX: where
//   the source's top left, top right and bottom left corners go), every
//   destination pixel whose centre falls inside taking the source pixel its
//   centre maps back to; with a 1-bit mask only where the mask's bit is 1.
// - TransparentBlt: stretched as COLORONCOLOR, the source pixels whose raw
//   value is iTransColor left out.
// - Brushes: a pattern or hatch brush (no solid colour) is read through its
//   realisation (UnidrvRealizedBrush), aligned to the brush origin, in
//   BitBlt, Paint and FillPath; a brush with neither draws nothing where
//   the operation needs its colour.
//
// Every drawing answers FALSE on a surface other than a 24-bit bitmap, for
// a source it cannot read, or when cairo runs out of memory, TRUE else.
#include <vector>

#include "host/unidrv/UnidrvBandMask.h"
#include "host/unidrv/UnidrvBandRenderer.h"
#include "host/unidrv/UnidrvClipArea.h"
#include "host/unidrv/UnidrvDashes.h"
#include "host/unidrv/UnidrvFillSpans.h"
#include "host/unidrv/UnidrvPathReader.h"
#include "host/unidrv/UnidrvPixelWriter.h"
#include "host/unidrv/UnidrvRealizedBrush.h"
#include "host/unidrv/UnidrvSourcePixels.h"
#include "host/unidrv/UnidrvThinLine.h"

#include <functional>

class UnidrvCairoRenderer : public UnidrvBandRenderer
{
public:
    void SetDeviceInfo(const GDIINFO& gdiInfo) override;
    void EraseBand(SURFOBJ* band) override;

    BOOL BitBlt(SURFOBJ* psoTrg, SURFOBJ* psoSrc, SURFOBJ* psoMask, CLIPOBJ* pco, XLATEOBJ* pxlo, RECTL* prclTrg,
                POINTL* pptlSrc, POINTL* pptlMask, BRUSHOBJ* pbo, POINTL* pptlBrush, ROP4 rop4) override;
    BOOL CopyBits(SURFOBJ* psoDest, SURFOBJ* psoSrc, CLIPOBJ* pco, XLATEOBJ* pxlo, RECTL* prclDest,
                  POINTL* pptlSrc) override;
    BOOL Paint(SURFOBJ* pso, CLIPOBJ* pco, BRUSHOBJ* pbo, POINTL* pptlBrushOrg, MIX mix) override;
    BOOL FillPath(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, BRUSHOBJ* pbo, POINTL* pptlBrushOrg, MIX mix,
                  FLONG flOptions) override;
    BOOL StrokePath(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, XFORMOBJ* pxo, BRUSHOBJ* pbo, POINTL* pptlBrushOrg,
                    LINEATTRS* plineattrs, MIX mix) override;
    BOOL StrokeAndFillPath(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, XFORMOBJ* pxo, BRUSHOBJ* pboStroke,
                           LINEATTRS* plineattrs, BRUSHOBJ* pboFill, POINTL* pptlBrushOrg, MIX mixFill,
                           FLONG flOptions) override;
    BOOL LineTo(SURFOBJ* pso, CLIPOBJ* pco, BRUSHOBJ* pbo, LONG x1, LONG y1, LONG x2, LONG y2, RECTL* prclBounds,
                MIX mix) override;
    BOOL TextOut(SURFOBJ* pso, STROBJ* pstro, FONTOBJ* pfo, CLIPOBJ* pco, RECTL* prclExtra, RECTL* prclOpaque,
                 BRUSHOBJ* pboFore, BRUSHOBJ* pboOpaque, POINTL* pptlOrg, MIX mix) override;
    BOOL StretchBlt(SURFOBJ* psoDest, SURFOBJ* psoSrc, SURFOBJ* psoMask, CLIPOBJ* pco, XLATEOBJ* pxlo,
                    COLORADJUSTMENT* pca, POINTL* pptlHTOrg, RECTL* prclDest, RECTL* prclSrc, POINTL* pptlMask,
                    ULONG iMode) override;
    BOOL StretchBltROP(SURFOBJ* psoDest, SURFOBJ* psoSrc, SURFOBJ* psoMask, CLIPOBJ* pco, XLATEOBJ* pxlo,
                       COLORADJUSTMENT* pca, POINTL* pptlHTOrg, RECTL* prclDest, RECTL* prclSrc, POINTL* pptlMask,
                       ULONG iMode, BRUSHOBJ* pbo, ROP4 rop4) override;
    BOOL PlgBlt(SURFOBJ* psoTrg, SURFOBJ* psoSrc, SURFOBJ* psoMsk, CLIPOBJ* pco, XLATEOBJ* pxlo,
                COLORADJUSTMENT* pca, POINTL* pptlBrushOrg, POINTFIX* pptfx, RECTL* prcl, POINTL* pptl,
                ULONG iMode) override;
    BOOL AlphaBlend(SURFOBJ* psoDest, SURFOBJ* psoSrc, CLIPOBJ* pco, XLATEOBJ* pxlo, RECTL* prclDest,
                    RECTL* prclSrc, BLENDOBJ* pBlendObj) override;
    BOOL GradientFill(SURFOBJ* psoDest, CLIPOBJ* pco, XLATEOBJ* pxlo, TRIVERTEX* pVertex, ULONG nVertex,
                      PVOID pMesh, ULONG nMesh, RECTL* prclExtents, POINTL* pptlDitherOrg, ULONG ulMode) override;
    BOOL TransparentBlt(SURFOBJ* psoDst, SURFOBJ* psoSrc, CLIPOBJ* pco, XLATEOBJ* pxlo, RECTL* prclDst,
                        RECTL* prclSrc, ULONG iTransColor, ULONG ulReserved) override;

private:
    // The mask level of a fill under a stroke; the stroke's is 255.
    static constexpr BYTE kFillUnderStroke = 128;

    enum class Area { Missed, Ready, Failed };

    // A 24-bit bitmap with its bits.
    static bool IsDrawable(const SURFOBJ* pso);
    // The writer of an operation with a brush's colour; one that writes
    // nothing when the operation needs a colour the brush does not have.
    static UnidrvPixelWriter MakeWriter(UnidrvRasterOp op, BRUSHOBJ* pbo);

    // Reads the clip for a drawing within reach: Missed when the drawing
    // misses what is left of the band, Failed when the clip's path could
    // not be had.
    Area ReadClip(SURFOBJ* pso, CLIPOBJ* pco, const RECTL& reach);
    // ReadClip, then the mask over the clip's box, cleared, in *cr; Failed
    // also when the mask cannot be had.
    Area BeginDrawing(SURFOBJ* pso, CLIPOBJ* pco, const RECTL& reach, cairo_t** cr);
    // Cuts the mask to the clip's path and ends the drawing; false when
    // cairo failed.
    bool EndDrawing(cairo_t* cr);
    // The clip's path alone into the mask over the clip's box.
    bool MaskClipPath(SURFOBJ* pso);
    // Fills the path read into path_ into the mask over the clip's box at
    // level (UnidrvFillSpans: GDI's pixel centres, exactly).
    void FillInto(FLONG flOptions, BYTE level);
    // Strokes the path read into path_ into the mask at full coverage.
    void StrokeInto(cairo_t* cr, XFORMOBJ* pxo, const LINEATTRS* attrs);
    void StrokeThin(const LINEATTRS* attrs);
    // Applies a writer to the pixels of the clip's rectangles whose mask
    // level lies in low..high.
    void Apply(SURFOBJ* pso, const UnidrvPixelWriter& writer, BYTE low, BYTE high);
    // Fills the clip area of an integer rectangle (band pixels) with a writer.
    BOOL FillArea(SURFOBJ* pso, CLIPOBJ* pco, const RECTL& area, const UnidrvPixelWriter& writer);
    RECTL StrokeReach(XFORMOBJ* pxo, const LINEATTRS* attrs) const;
    // The outlines of a run's glyphs that may touch the band, filled with a
    // writer; false when cairo failed or a clip path could not be had.
    bool DrawGlyphs(SURFOBJ* pso, STROBJ* pstro, FONTOBJ* pfo, CLIPOBJ* pco, const UnidrvPixelWriter& writer);

    // Calls span(y, left, right) for every run of pixels of a row that the
    // clip lets a drawing within reach change (inside a path clip only the
    // pixels inside it); Missed when nothing of the band is left.
    Area ForEachSpan(SURFOBJ* pso, CLIPOBJ* pco, const RECTL& reach,
                     const std::function<void(LONG, LONG, LONG)>& span);
    // Applies a ternary code with a brush to the pixels of the clip's
    // rectangles whose mask level lies in low..high (no source).
    void ApplyBrush(SURFOBJ* pso, const UnidrvBrushPixels& brush, BYTE rop3, BYTE low, BYTE high);
    // Whether a brush without a solid colour has a realised pattern to
    // draw with.
    static bool HasPattern(BRUSHOBJ* pbo);
    // The stretching blits: the source rectangle onto the destination's,
    // by iMode, through the foreground code of rop4 with the brush;
    // transparent leaves out source pixels whose raw value is key.
    BOOL Stretch(SURFOBJ* psoDest, SURFOBJ* psoSrc, CLIPOBJ* pco, XLATEOBJ* pxlo, const RECTL& dest,
                 const RECTL& src, ULONG iMode, BRUSHOBJ* pbo, const POINTL* brushOrigin, ROP4 rop4,
                 bool transparent, ULONG key);
    BOOL FillTriangles(SURFOBJ* psoDest, CLIPOBJ* pco, const TRIVERTEX* pVertex, ULONG nVertex,
                       const GRADIENT_TRIANGLE* meshes, ULONG nMesh);

    UnidrvBandMask mask_;
    UnidrvClipArea clip_;
    UnidrvPathReader path_;
    UnidrvThinLine thin_;
    UnidrvDashes dashes_;
    UnidrvFillSpans spans_;
    std::vector<POINTFIX> polyline_;
    std::vector<UnidrvDashes::Dash> pieces_;
    // The glyph outlines of a run, each with its origin on the band.
    std::vector<UnidrvPathReader> glyphs_;
    std::vector<POINTL> glyphOrigins_;
};
