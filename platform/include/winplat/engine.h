#pragma once
// The graphics engine's services to a driver (Eng... and the ..OBJ_
// functions). Every object pointer or handle these take must be one the
// engine made and has not freed; a foreign or freed one is refused (FALSE,
// 0, null or DDI_ERROR as each function says) and nothing is touched.
// Enumerations hand out batches; a caller loops while the call returns TRUE,
// and the batch that comes with FALSE is the last and may hold items too.
// A driver calls the services of one device one at a time.
#include "winplat/ddi.h"

// --- Palettes -------------------------------------------------------------

// A palette of the given PAL_... mode: PAL_INDEXED takes cColors entries
// from pulColors (1 to 65536 of them), PAL_BITFIELDS the three non-zero
// masks; PAL_RGB, PAL_BGR and PAL_CMYK take nothing. Null on bad arguments.
HPALETTE EngCreatePalette(ULONG iMode, ULONG cColors, ULONG* pulColors, FLONG flRed, FLONG flGreen,
                          FLONG flBlue);
BOOL EngDeletePalette(HPALETTE hpal);

// --- Surfaces -------------------------------------------------------------

// A bitmap of sizl pixels in an uncompressed BMF_... format (1 to 32 bits).
// With pvBits the surface uses the caller's memory, lWidth bytes a row, and
// never frees it; the memory must outlive the surface. Without pvBits the
// engine allocates zeroed rows of its own, each padded to 4 bytes, and
// ignores lWidth. BMF_TOPDOWN in fl makes row 0 the first in memory. Null
// for an empty size, an unknown format, a stride shorter than a row, or a
// bitmap whose bytes do not fit in 32 bits. The handle is also the surface's
// HSURF.
HBITMAP EngCreateBitmap(SIZEL sizl, LONG lWidth, ULONG iFormat, FLONG fl, PVOID pvBits);
// Ties the surface to a device: its hdev and dhpdev become the device's.
BOOL EngAssociateSurface(HSURF hsurf, HDEV hdev, FLONG flHooks);
// The surface's SURFOBJ, valid until the matching EngUnlockSurface; locks
// nest.
SURFOBJ* EngLockSurface(HSURF hsurf);
VOID EngUnlockSurface(SURFOBJ* pso);
// Frees the surface; one still locked lives on until its last unlock, but
// its handle is gone at once.
BOOL EngDeleteSurface(HSURF hsurf);
// Fills the part of *prcl inside the surface with the colour index iColor
// in the surface's format.
BOOL EngEraseSurface(SURFOBJ* pso, RECTL* prcl, ULONG iColor);

// Blends the source rectangle onto the destination rectangle (stretched by
// nearest pixel when the sizes differ), inside the clip. The destination
// is 24- or 32-bit; the source any uncompressed format, its pixels taken
// through pxlo (null or trivial: as they are); AC_SRC_ALPHA needs a 32-bit
// source of premultiplied alpha, the alpha its top byte. A path clip counts
// as its bounds. FALSE for anything else, for a source rectangle outside
// the source surface, or an empty rectangle.
BOOL EngAlphaBlend(SURFOBJ* psoDest, SURFOBJ* psoSrc, CLIPOBJ* pco, XLATEOBJ* pxlo, RECTL* prclDest,
                   RECTL* prclSrc, BLENDOBJ* pBlendObj);

// --- Paths ----------------------------------------------------------------

// Restarts the enumeration of the path's points.
VOID PATHOBJ_vEnumStart(PATHOBJ* ppo);
// The next batch: one run of a subpath's points, all lines or all Bézier
// control points (PD_BEZIERS, in threes after the start point). The first
// batch of a subpath has PD_BEGINSUBPATH and starts with the subpath's
// first point; its last has PD_ENDSUBPATH (and PD_CLOSEFIGURE when the
// figure is closed). Points are FIX, or whole device units when the path
// has PO_ALL_INTEGERS. ppd->pptfx stays valid until the next call or until
// the path is freed. An empty or finished path gives FALSE and count 0.
BOOL PATHOBJ_bEnum(PATHOBJ* ppo, PATHDATA* ppd);
// The bounds of every point of the path, control points included, in FIX;
// all zero for an empty or foreign path.
VOID PATHOBJ_vGetBounds(PATHOBJ* ppo, PRECTFX prectfx);
// Frees a path the engine gave the driver to own (CLIPOBJ_ppoGetPath);
// paths the driver was only handed are left alone.
VOID EngDeletePath(PATHOBJ* ppo);

// --- Clip regions ---------------------------------------------------------

// Restarts the enumeration of the clip's rectangles in the given CD_...
// order (CD_ANY: the region's own order). Returns their count, or
// 0xFFFFFFFF when cLimit is not 0 and the count exceeds it. A trivial clip
// enumerates its bounds; a path clip its path's bounds. iType must be
// CT_RECTANGLES; bAll is not looked at.
ULONG CLIPOBJ_cEnumStart(CLIPOBJ* pco, BOOL bAll, ULONG iType, ULONG iDirection, ULONG cLimit);
// Writes an ENUMRECTS of as many rectangles as cj bytes hold. A buffer too
// small for one rectangle gets none and FALSE, so that no loop spins.
BOOL CLIPOBJ_bEnum(CLIPOBJ* pco, ULONG cj, ULONG* pul);
// The clip region as a new path the driver owns and frees with
// EngDeletePath: the clip's path, or a closed rectangle per rectangle.
PATHOBJ* CLIPOBJ_ppoGetPath(CLIPOBJ* pco);

// --- Brushes --------------------------------------------------------------

// The brush's colour as red | green << 8 | blue << 16, or 0xFFFFFFFF for a
// brush without a solid colour (and for a foreign one). The top byte is 0
// but for a translucent brush of the print host, where it holds the
// brush's transparency (see winplat::engine::CreateSolidBrushObj).
ULONG BRUSHOBJ_ulGetBrushColor(BRUSHOBJ* pbo);

// --- Text -----------------------------------------------------------------

VOID STROBJ_vEnumStart(STROBJ* pstro);
// The next batch of glyph positions: *pc of them at *ppgpos, valid until
// the string is freed.
BOOL STROBJ_bEnum(STROBJ* pstro, ULONG* pc, PGLYPHPOS* ppgpos);

IFIMETRICS* FONTOBJ_pifi(FONTOBJ* pfo);
// The font's transform from its notional space (font units) to device space.
XFORMOBJ* FONTOBJ_pxoGetXform(FONTOBJ* pfo);
// Translates the glyph handle phg[0] (one glyph, whatever cGlyph says) into
// its GLYPHDATA, whose gdf.ppo is the glyph's outline for FO_PATHOBJ. The
// data stays valid until the font is freed. 1 on success, 0 for an unknown
// glyph or a mode other than FO_PATHOBJ.
ULONG FONTOBJ_cGetGlyphs(FONTOBJ* pfo, ULONG iMode, ULONG cGlyph, HGLYPH* phg, PVOID* ppvGlyph);

// --- Transforms -----------------------------------------------------------

// Copies the transform to *pxform (when given) and returns its GX_...
// complexity; DDI_ERROR for a foreign transform.
ULONG XFORMOBJ_iGetXform(XFORMOBJ* pxo, XFORML* pxform);
// Transforms cPoints points: XF_LTOL POINTL to POINTL, XF_INV_LTOL the
// same through the inverse, XF_LTOFX POINTL to POINTFIX, XF_INV_FXTOL
// POINTFIX to POINTL through the inverse. Results are rounded half away from
// zero. pvIn and pvOut may be the same. FALSE for a singular inverse or a
// result outside the 32-bit range, and pvOut is then left as it was.
BOOL XFORMOBJ_bApplyXform(XFORMOBJ* pxo, ULONG iMode, ULONG cPoints, PVOID pvIn, PVOID pvOut);

// --- Colour translation ---------------------------------------------------

// The destination colour index of a source colour index: the index itself
// for a trivial translation, its table entry (0 past the table's end) for
// XO_TABLE, and for a translation of bit fields each channel taken out of
// the source value by its mask, widened to 8 bits by repeating its bits
// (a 5-bit 31 is 255, 16 is 132), put into the destination's palette mode.
// 0xFFFFFFFF for a foreign translation without the XO_TRIVIAL or XO_TABLE
// flags.
ULONG XLATEOBJ_iXlate(XLATEOBJ* pxlo, ULONG iColor);
// The table of an XO_TABLE translation (cEntries entries), else null.
ULONG* XLATEOBJ_piVector(XLATEOBJ* pxlo);
// Copies at most cPal entries of a palette of the translation into pPal
// (XO_SRCPALETTE: an indexed source's colours in the destination's mode;
// XO_SRCBITFIELDS: the source's red, green and blue masks; XO_DESTPALETTE:
// its mode, one entry) and returns how many it has; with pPal null only the
// count. 0 when the translation has no such palette.
ULONG XLATEOBJ_cGetPalette(XLATEOBJ* pxlo, ULONG iPal, ULONG cPal, ULONG* pPal);

// --- Realised brushes -----------------------------------------------------

// Memory of cj bytes for the driver's realisation of the brush, called from
// its DrvRealizeBrush; zeroed, owned by the brush and freed with it. A
// second call replaces the first block. Null for no memory, cj 0 or a
// foreign brush.
PVOID BRUSHOBJ_pvAllocRbrush(BRUSHOBJ* pbo, ULONG cj);
// The driver's realisation of a pattern or hatch brush. The first call
// realises it: the engine calls the DrvRealizeBrush of the device of the
// brush's target surface with the brush's pattern (a hatch's 8 x 8 1-bit
// pattern, bit 1 the hatch's lines), its translation and its iHatch (the
// HS_ style, or HS_DDI_MAX for a pattern); when that answers TRUE, the block
// it allocated becomes pvRbrush. Null for a solid or foreign brush, a brush
// without a target or a device without DrvRealizeBrush, and when the driver
// refused or allocated nothing.
PVOID BRUSHOBJ_pvGetRbrush(BRUSHOBJ* pbo);
