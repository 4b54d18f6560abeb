#pragma once
// Unidrv's own DDI functions: the table Unidrv hands the plug-in's
// EnablePDEV (every function a rendering plug-in may hook, and a few it may
// not, which a plug-in must ignore), and the functions behind it. Each one
// finds its UnidrvDevice through the surface's dhpdev or its DHPDEV, logs
// itself as a Unidrv call with its arguments, and then does what Unidrv
// does: the document, page and band functions run the device's band
// sequence (UnidrvDevice), the drawing functions mark the band drawn and
// render through the device's band renderer, and the font and query
// functions answer as a driver without device fonts. A call for a surface or
// DHPDEV that is not a live device of the stand-in fails without touching it.
#include <string>
#include <vector>

#include "winplat/ddi.h"

class UnidrvBandRenderer;
class UnidrvDevice;

class UnidrvDdi
{
public:
    // Unidrv's DRVFN table, in index order; static, never freed.
    static const DRVENABLEDATA& GetTable();
    // Unidrv's own function for a DDI index, or null.
    static PFN GetOwnEntry(ULONG index);
    // Whether a rendering plug-in may hook the index (the 30 hookable ones).
    static bool IsHookable(ULONG index);
    // "DrvBitBlt", ... or "Drv#n" for an index without a name here.
    static std::string GetName(ULONG index);
    // The hookable indices, in index order.
    static const std::vector<ULONG>& GetHookableIndices();

private:
    static size_t Enter(UnidrvDevice* device, ULONG index, const std::string& detail,
                        const std::vector<ULONG_PTR>& args);
    static void Leave(UnidrvDevice* device, size_t entry, ULONG_PTR result);
    // A drawing function: finds the target's device, logs the call, marks
    // the band drawn and renders through the device's renderer.
    template <typename... P, typename... A>
    static BOOL Render(SURFOBJ* target, ULONG index, const std::string& detail,
                       BOOL (UnidrvBandRenderer::*render)(P...), A... args);

    // Documents, pages and bands (UnidrvDdi_document.cpp).
    static BOOL StartDoc(SURFOBJ* pso, LPWSTR pwszDocName, DWORD dwJobId);
    static BOOL EndDoc(SURFOBJ* pso, FLONG fl);
    static BOOL StartPage(SURFOBJ* pso);
    static BOOL SendPage(SURFOBJ* pso);
    static BOOL StartBanding(SURFOBJ* pso, POINTL* pptl);
    static BOOL NextBand(SURFOBJ* pso, POINTL* pptl);
    static ULONG Escape(SURFOBJ* pso, ULONG iEsc, ULONG cjIn, PVOID pvIn, ULONG cjOut, PVOID pvOut);
    static BOOL QueryDeviceSupport(SURFOBJ* pso, XLATEOBJ* pxlo, XFORMOBJ* pxo, ULONG iType, ULONG cjIn,
                                   PVOID pvIn, ULONG cjOut, PVOID pvOut);
    static VOID CompletePDEV(DHPDEV dhpdev, HDEV hdev);
    static HSURF EnableSurface(DHPDEV dhpdev);
    static VOID DisableSurface(DHPDEV dhpdev);

    // Drawing (UnidrvDdi_drawing.cpp).
    static BOOL AlphaBlend(SURFOBJ* psoDest, SURFOBJ* psoSrc, CLIPOBJ* pco, XLATEOBJ* pxlo, RECTL* prclDest,
                           RECTL* prclSrc, BLENDOBJ* pBlendObj);
    static BOOL BitBlt(SURFOBJ* psoTrg, SURFOBJ* psoSrc, SURFOBJ* psoMask, CLIPOBJ* pco, XLATEOBJ* pxlo,
                       RECTL* prclTrg, POINTL* pptlSrc, POINTL* pptlMask, BRUSHOBJ* pbo, POINTL* pptlBrush,
                       ROP4 rop4);
    static BOOL CopyBits(SURFOBJ* psoDest, SURFOBJ* psoSrc, CLIPOBJ* pco, XLATEOBJ* pxlo, RECTL* prclDest,
                         POINTL* pptlSrc);
    static ULONG DitherColor(DHPDEV dhpdev, ULONG iMode, ULONG rgb, ULONG* pul);
    static BOOL FillPath(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, BRUSHOBJ* pbo, POINTL* pptlBrushOrg, MIX mix,
                         FLONG flOptions);
    static BOOL GradientFill(SURFOBJ* psoDest, CLIPOBJ* pco, XLATEOBJ* pxlo, TRIVERTEX* pVertex, ULONG nVertex,
                             PVOID pMesh, ULONG nMesh, RECTL* prclExtents, POINTL* pptlDitherOrg, ULONG ulMode);
    static BOOL LineTo(SURFOBJ* pso, CLIPOBJ* pco, BRUSHOBJ* pbo, LONG x1, LONG y1, LONG x2, LONG y2,
                       RECTL* prclBounds, MIX mix);
    static BOOL Paint(SURFOBJ* pso, CLIPOBJ* pco, BRUSHOBJ* pbo, POINTL* pptlBrushOrg, MIX mix);
    static BOOL PlgBlt(SURFOBJ* psoTrg, SURFOBJ* psoSrc, SURFOBJ* psoMsk, CLIPOBJ* pco, XLATEOBJ* pxlo,
                       COLORADJUSTMENT* pca, POINTL* pptlBrushOrg, POINTFIX* pptfx, RECTL* prcl, POINTL* pptl,
                       ULONG iMode);
    static BOOL RealizeBrush(BRUSHOBJ* pbo, SURFOBJ* psoTarget, SURFOBJ* psoPattern, SURFOBJ* psoMask,
                             XLATEOBJ* pxlo, ULONG iHatch);
    static BOOL StretchBlt(SURFOBJ* psoDest, SURFOBJ* psoSrc, SURFOBJ* psoMask, CLIPOBJ* pco, XLATEOBJ* pxlo,
                           COLORADJUSTMENT* pca, POINTL* pptlHTOrg, RECTL* prclDest, RECTL* prclSrc,
                           POINTL* pptlMask, ULONG iMode);
    static BOOL StretchBltROP(SURFOBJ* psoDest, SURFOBJ* psoSrc, SURFOBJ* psoMask, CLIPOBJ* pco, XLATEOBJ* pxlo,
                              COLORADJUSTMENT* pca, POINTL* pptlHTOrg, RECTL* prclDest, RECTL* prclSrc,
                              POINTL* pptlMask, ULONG iMode, BRUSHOBJ* pbo, ROP4 rop4);
    static BOOL StrokeAndFillPath(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, XFORMOBJ* pxo, BRUSHOBJ* pboStroke,
                                  LINEATTRS* plineattrs, BRUSHOBJ* pboFill, POINTL* pptlBrushOrg, MIX mixFill,
                                  FLONG flOptions);
    static BOOL StrokePath(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, XFORMOBJ* pxo, BRUSHOBJ* pbo,
                           POINTL* pptlBrushOrg, LINEATTRS* plineattrs, MIX mix);
    static BOOL TextOut(SURFOBJ* pso, STROBJ* pstro, FONTOBJ* pfo, CLIPOBJ* pco, RECTL* prclExtra,
                        RECTL* prclOpaque, BRUSHOBJ* pboFore, BRUSHOBJ* pboOpaque, POINTL* pptlOrg, MIX mix);
    static BOOL TransparentBlt(SURFOBJ* psoDst, SURFOBJ* psoSrc, CLIPOBJ* pco, XLATEOBJ* pxlo, RECTL* prclDst,
                               RECTL* prclSrc, ULONG iTransColor, ULONG ulReserved);

    // Fonts (UnidrvDdi_fonts.cpp).
    static ULONG FontManagement(SURFOBJ* pso, FONTOBJ* pfo, ULONG iMode, ULONG cjIn, PVOID pvIn, ULONG cjOut,
                                PVOID pvOut);
    static ULONG GetGlyphMode(DHPDEV dhpdev, FONTOBJ* pfo);
    static BOOL QueryAdvanceWidths(DHPDEV dhpdev, FONTOBJ* pfo, ULONG iMode, HGLYPH* phg, PVOID pvWidths,
                                   ULONG cGlyphs);
    static PIFIMETRICS QueryFont(DHPDEV dhpdev, ULONG_PTR iFile, ULONG iFace, ULONG_PTR* pid);
    static LONG QueryFontData(DHPDEV dhpdev, FONTOBJ* pfo, ULONG iMode, HGLYPH hg, GLYPHDATA* pgd, PVOID pv,
                              ULONG cjSize);
    static PVOID QueryFontTree(DHPDEV dhpdev, ULONG_PTR iFile, ULONG iFace, ULONG iMode, ULONG_PTR* pid);

    static const DRVFN kTable[];
};
