/*
 * Gives the INDEX_Drv... number that a DRVFN entry carries for each driver entry point, and the
 * function-pointer type that entry's PFN must be cast to. A caller looks up an entry by its iFunc
 * and casts pfn to the matching PFN_Drv... type, so an index paired with the wrong type calls the
 * function with the wrong arguments. The drawing calls take the engine objects of ddi_objects.h.
 * The font calls take FONTOBJ, HGLYPH and IFIMETRICS from ddi_font.h. The document, page and band
 * calls act on the SURFOBJ that the drawing targets.
 */
#pragma once
// The DDI functions a printer driver (or a rendering plug-in hooking them)
// offers: their indices in a DRVFN table and their signatures.
#include "winplat/ddi_device.h"
#include "winplat/ddi_font.h"
#include "winplat/ddi_objects.h"

// The numbers are not contiguous: 4 is followed by 12, and 37 by 47. A driver's table therefore
// cannot be read by position; each entry carries its own iFunc.
#define INDEX_DrvEnablePDEV 0u
#define INDEX_DrvCompletePDEV 1u
#define INDEX_DrvDisablePDEV 2u
#define INDEX_DrvEnableSurface 3u
#define INDEX_DrvDisableSurface 4u
#define INDEX_DrvRealizeBrush 12u
#define INDEX_DrvDitherColor 13u
#define INDEX_DrvStrokePath 14u
#define INDEX_DrvFillPath 15u
#define INDEX_DrvStrokeAndFillPath 16u
#define INDEX_DrvPaint 17u
#define INDEX_DrvBitBlt 18u
#define INDEX_DrvCopyBits 19u
#define INDEX_DrvStretchBlt 20u
#define INDEX_DrvTextOut 23u
#define INDEX_DrvEscape 24u
#define INDEX_DrvQueryFont 26u
#define INDEX_DrvQueryFontTree 27u
#define INDEX_DrvQueryFontData 28u
#define INDEX_DrvLineTo 31u
#define INDEX_DrvSendPage 32u
#define INDEX_DrvStartPage 33u
#define INDEX_DrvEndDoc 34u
#define INDEX_DrvStartDoc 35u
#define INDEX_DrvGetGlyphMode 37u
#define INDEX_DrvFontManagement 47u
#define INDEX_DrvQueryAdvanceWidths 53u
#define INDEX_DrvStartBanding 57u
#define INDEX_DrvNextBand 58u
#define INDEX_DrvGradientFill 68u
#define INDEX_DrvStretchBltROP 69u
#define INDEX_DrvPlgBlt 70u
#define INDEX_DrvAlphaBlend 71u
#define INDEX_DrvTransparentBlt 74u
#define INDEX_DrvQueryDeviceSupport 76u

// DrvEndDoc flags.
#define ED_ABORTDOC 0x00000001u

// The driver's entry points that are not in its DRVFN table.
typedef BOOL (*PFN_DrvEnableDriver)(ULONG iEngineVersion, ULONG cj, DRVENABLEDATA* pded);
// DrvEnableDriver, DrvDisableDriver and DrvQueryDriverInfo are exported by name rather than listed
// in the DRVFN table that DrvEnableDriver itself fills in through pded.
typedef VOID (*PFN_DrvDisableDriver)();
// dwMode picks the query, for example DRVQUERY_USERMODE; cbBuf bounds pBuffer, and pcbNeeded
// receives a byte count.
typedef BOOL (*PFN_DrvQueryDriverInfo)(DWORD dwMode, PVOID pBuffer, DWORD cbBuf, PDWORD pcbNeeded);

// Drawing.
typedef BOOL (*PFN_DrvAlphaBlend)(SURFOBJ* psoDest, SURFOBJ* psoSrc, CLIPOBJ* pco, XLATEOBJ* pxlo,
                                  RECTL* prclDest, RECTL* prclSrc, BLENDOBJ* pBlendObj);
// rop4 carries the foreground raster operation in its low byte and the background one in the next
// byte. pptlSrc and pptlMask give the points in psoSrc and psoMask that line up with prclTrg's
// top-left corner.
typedef BOOL (*PFN_DrvBitBlt)(SURFOBJ* psoTrg, SURFOBJ* psoSrc, SURFOBJ* psoMask, CLIPOBJ* pco,
                              XLATEOBJ* pxlo, RECTL* prclTrg, POINTL* pptlSrc, POINTL* pptlMask,
                              BRUSHOBJ* pbo, POINTL* pptlBrush, ROP4 rop4);
typedef BOOL (*PFN_DrvCopyBits)(SURFOBJ* psoDest, SURFOBJ* psoSrc, CLIPOBJ* pco, XLATEOBJ* pxlo,
                                RECTL* prclDest, POINTL* pptlSrc);
// Returns a ULONG rather than a BOOL; pul is where the driver writes its result for the colour
// rgb.
typedef ULONG (*PFN_DrvDitherColor)(DHPDEV dhpdev, ULONG iMode, ULONG rgb, ULONG* pul);
typedef BOOL (*PFN_DrvFillPath)(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, BRUSHOBJ* pbo,
                                POINTL* pptlBrushOrg, MIX mix, FLONG flOptions);
// Uses the same buffer convention as DrvEscape: cjIn bytes are read from pvIn, and at most cjOut
// bytes are written to pvOut.
typedef ULONG (*PFN_DrvFontManagement)(SURFOBJ* pso, FONTOBJ* pfo, ULONG iMode, ULONG cjIn, PVOID pvIn,
                                       ULONG cjOut, PVOID pvOut);
typedef ULONG (*PFN_DrvGetGlyphMode)(DHPDEV dhpdev, FONTOBJ* pfo);
// pMesh is untyped: its nMesh elements index into the nVertex entries of pVertex, and ulMode
// decides what kind of element they are.
typedef BOOL (*PFN_DrvGradientFill)(SURFOBJ* psoDest, CLIPOBJ* pco, XLATEOBJ* pxlo, TRIVERTEX* pVertex,
                                    ULONG nVertex, PVOID pMesh, ULONG nMesh, RECTL* prclExtents,
                                    POINTL* pptlDitherOrg, ULONG ulMode);
// Unlike paths, which are given as POINTFIX in 28.4 fixed point, the endpoints here are whole
// device units.
typedef BOOL (*PFN_DrvLineTo)(SURFOBJ* pso, CLIPOBJ* pco, BRUSHOBJ* pbo, LONG x1, LONG y1, LONG x2,
                              LONG y2, RECTL* prclBounds, MIX mix);
typedef BOOL (*PFN_DrvPaint)(SURFOBJ* pso, CLIPOBJ* pco, BRUSHOBJ* pbo, POINTL* pptlBrushOrg, MIX mix);
// pptfx gives corners in FIX units, so 16 of its units make one device pixel; iMode is a
// stretching mode from ddi_raster.h.
typedef BOOL (*PFN_DrvPlgBlt)(SURFOBJ* psoTrg, SURFOBJ* psoSrc, SURFOBJ* psoMsk, CLIPOBJ* pco,
                              XLATEOBJ* pxlo, COLORADJUSTMENT* pca, POINTL* pptlBrushOrg,
                              POINTFIX* pptfx, RECTL* prcl, POINTL* pptl, ULONG iMode);
// iHatch is an HS_... style below HS_DDI_MAX for a hatch brush; otherwise psoPattern supplies the
// pattern.
typedef BOOL (*PFN_DrvRealizeBrush)(BRUSHOBJ* pbo, SURFOBJ* psoTarget, SURFOBJ* psoPattern,
                                    SURFOBJ* psoMask, XLATEOBJ* pxlo, ULONG iHatch);
// iMode is a stretching mode from ddi_raster.h (BLACKONWHITE to HALFTONE), used when source pixels
// are merged into one destination pixel.
typedef BOOL (*PFN_DrvStretchBlt)(SURFOBJ* psoDest, SURFOBJ* psoSrc, SURFOBJ* psoMask, CLIPOBJ* pco,
                                  XLATEOBJ* pxlo, COLORADJUSTMENT* pca, POINTL* pptlHTOrg,
                                  RECTL* prclDest, RECTL* prclSrc, POINTL* pptlMask, ULONG iMode);
// Takes the same arguments as DrvStretchBlt, plus a brush and a ROP4 for blending the stretched
// source with a pattern.
typedef BOOL (*PFN_DrvStretchBltROP)(SURFOBJ* psoDest, SURFOBJ* psoSrc, SURFOBJ* psoMask, CLIPOBJ* pco,
                                     XLATEOBJ* pxlo, COLORADJUSTMENT* pca, POINTL* pptlHTOrg,
                                     RECTL* prclDest, RECTL* prclSrc, POINTL* pptlMask, ULONG iMode,
                                     BRUSHOBJ* pbo, ROP4 rop4);
// Strokes and fills in one call: pboStroke and plineattrs describe the outline, while pboFill and
// mixFill describe the interior.
typedef BOOL (*PFN_DrvStrokeAndFillPath)(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, XFORMOBJ* pxo,
                                         BRUSHOBJ* pboStroke, LINEATTRS* plineattrs, BRUSHOBJ* pboFill,
                                         POINTL* pptlBrushOrg, MIX mixFill, FLONG flOptions);
typedef BOOL (*PFN_DrvStrokePath)(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, XFORMOBJ* pxo, BRUSHOBJ* pbo,
                                  POINTL* pptlBrushOrg, LINEATTRS* plineattrs, MIX mix);
// pboFore draws the glyphs. prclOpaque, if given, is painted with pboOpaque first; prclExtra lists
// rectangles that are drawn with the foreground brush.
typedef BOOL (*PFN_DrvTextOut)(SURFOBJ* pso, STROBJ* pstro, FONTOBJ* pfo, CLIPOBJ* pco, RECTL* prclExtra,
                               RECTL* prclOpaque, BRUSHOBJ* pboFore, BRUSHOBJ* pboOpaque, POINTL* pptlOrg,
                               MIX mix);
// Source pixels equal to iTransColor are skipped; every other pixel is copied from prclSrc to
// prclDst.
typedef BOOL (*PFN_DrvTransparentBlt)(SURFOBJ* psoDst, SURFOBJ* psoSrc, CLIPOBJ* pco, XLATEOBJ* pxlo,
                                      RECTL* prclDst, RECTL* prclSrc, ULONG iTransColor, ULONG ulReserved);

// Fonts.
typedef BOOL (*PFN_DrvQueryAdvanceWidths)(DHPDEV dhpdev, FONTOBJ* pfo, ULONG iMode, HGLYPH* phg,
                                          PVOID pvWidths, ULONG cGlyphs);
// Returns a pointer to the face's IFIMETRICS, whose names come after the structure at dpwsz...
// offsets; pid receives a ULONG_PTR.
typedef PIFIMETRICS (*PFN_DrvQueryFont)(DHPDEV dhpdev, ULONG_PTR iFile, ULONG iFace, ULONG_PTR* pid);
// iMode picks what is returned for hg; pgd and the cjSize-byte buffer pv receive it, and the LONG
// result is a count rather than a flag.
typedef LONG (*PFN_DrvQueryFontData)(DHPDEV dhpdev, FONTOBJ* pfo, ULONG iMode, HGLYPH hg, GLYPHDATA* pgd,
                                     PVOID pv, ULONG cjSize);
typedef PVOID (*PFN_DrvQueryFontTree)(DHPDEV dhpdev, ULONG_PTR iFile, ULONG iFace, ULONG iMode,
                                      ULONG_PTR* pid);

// Documents, pages and bands.
typedef BOOL (*PFN_DrvStartDoc)(SURFOBJ* pso, LPWSTR pwszDocName, DWORD dwJobId);
// fl is ED_ABORTDOC when the job is being cancelled instead of finished.
typedef BOOL (*PFN_DrvEndDoc)(SURFOBJ* pso, FLONG fl);
typedef BOOL (*PFN_DrvStartPage)(SURFOBJ* pso);
typedef BOOL (*PFN_DrvSendPage)(SURFOBJ* pso);
// pptl receives the origin of the first band; DrvNextBand gives the origin of each band that
// follows.
typedef BOOL (*PFN_DrvStartBanding)(SURFOBJ* pso, POINTL* pptl);
typedef BOOL (*PFN_DrvNextBand)(SURFOBJ* pso, POINTL* pptl);
typedef ULONG (*PFN_DrvEscape)(SURFOBJ* pso, ULONG iEsc, ULONG cjIn, PVOID pvIn, ULONG cjOut, PVOID pvOut);
// Takes an input and an output buffer like DrvEscape, with iType choosing the question, but
// answers with a BOOL.
typedef BOOL (*PFN_DrvQueryDeviceSupport)(SURFOBJ* pso, XLATEOBJ* pxlo, XFORMOBJ* pxo, ULONG iType,
                                          ULONG cjIn, PVOID pvIn, ULONG cjOut, PVOID pvOut);
