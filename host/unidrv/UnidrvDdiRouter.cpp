/*
 * Routes GDI's drawing, document and query calls to either a plug-in's hook or Unidrv's own
 * function, logging each call. Reset fills a fixed table of kSlots function pointers from
 * UnidrvDdi's own entries and clears every hooked flag. InstallHooks then overwrites the slots
 * named in a plug-in's DRVENABLEDATA table. Each typed entry forwards its arguments and fixed
 * INDEX_Drv constant to the private Call template. Call records the call in the shared
 * UnidrvCallLog, runs the routed function and records its result on the same entry.
 */
#include "host/unidrv/UnidrvDdiRouter.h"

#include "host/unidrv/UnidrvArgWords.h"
#include "host/unidrv/UnidrvDdi.h"
#include "host/unidrv/UnidrvDescribe.h"
#include "host/unidrv/UnidrvFunctionCast.h"

// Every Call writes through log_, so the log given here must stay valid while the router is used.
// Reset runs here so that all hookable indices start at Unidrv's own functions.
UnidrvDdiRouter::UnidrvDdiRouter(UnidrvCallLog* log) : log_(log) { Reset(); }

void UnidrvDdiRouter::Reset()
{
    // Indices that IsHookable rejects get a null route. Clearing hooked_ for every slot also
    // undoes any earlier InstallHooks.
    for (ULONG index = 0; index < kSlots; ++index) {
        routes_[index] = UnidrvDdi::IsHookable(index) ? UnidrvDdi::GetOwnEntry(index) : nullptr;
        hooked_[index] = false;
    }
}

void UnidrvDdiRouter::InstallHooks(const DRVENABLEDATA& pluginTable, std::vector<std::string>* ignored)
{
    // InstallHooks does not reset first, so slots hooked by an earlier install stay hooked unless
    // this table overwrites them or Reset runs in between.
    for (ULONG i = 0; i < pluginTable.c; ++i) {
        const DRVFN& entry = pluginTable.pdrvfn[i];
        // The range test short-circuits the rest, so neither IsHookable nor the arrays see an
        // index at or past kSlots. An entry with iFunc 200 and a function is reported as cannot be
        // hooked, because 200 is not below 96. With a null pfn it reads has no function, since the
        // wording depends only on pfn.
        if (entry.iFunc >= kSlots || !UnidrvDdi::IsHookable(entry.iFunc) || !entry.pfn) {
            // Adds one line per rejected entry, tagged with its table position i; ignored must not
            // be null whenever an entry is rejected.
            ignored->push_back(UnidrvFormat("entry %u: %s %s", i, UnidrvDdi::GetName(entry.iFunc).c_str(),
                                            entry.pfn ? "cannot be hooked" : "has no function"));
            continue;
        }
        // A later entry for the same iFunc overwrites this one, so the last in table order wins.
        routes_[entry.iFunc] = entry.pfn;
        hooked_[entry.iFunc] = true;
    }
}

bool UnidrvDdiRouter::IsHooked(ULONG index) const { return index < kSlots && hooked_[index]; }

// Returns null both at or past kSlots and for indices that Reset left unrouted.
PFN UnidrvDdiRouter::GetRoute(ULONG index) const { return index < kSlots ? routes_[index] : nullptr; }

// The null pointer inside decltype is never evaluated; it only lets the compiler type a call of F
// with these arguments. As a result, each wrapper returns exactly its DDI function's result type:
// BOOL, ULONG, LONG, PVOID or PIFIMETRICS.
template <typename F, typename... A>
auto UnidrvDdiRouter::Call(ULONG index, A... args) -> decltype(static_cast<F>(nullptr)(args...))
{
    // The entry, with caller Gdi and an empty detail, is added before the route runs, and its
    // index is not range-checked. Call is private and only reached from the wrappers below with
    // their INDEX_Drv constants.
    size_t entry = log_->Add(UnidrvCaller::Gdi, index, UnidrvDdi::GetName(index), "", UnidrvArgWords(args...));
    log_->SetHooked(entry, hooked_[index]);
    // routes_ holds an untyped PFN, so it is cast to the exact prototype F before the arguments
    // are passed on unchanged.
    auto result = UnidrvFunctionCast<F>(routes_[index])(args...);
    // Converting through an argument word to LONG_PTR lets pointer and integer results share the
    // entry's one result field.
    log_->SetResult(entry, static_cast<LONG_PTR>(UnidrvArgWord(result)));
    return result;
}

BOOL UnidrvDdiRouter::AlphaBlend(SURFOBJ* psoDest, SURFOBJ* psoSrc, CLIPOBJ* pco, XLATEOBJ* pxlo, RECTL* prclDest,
                                 RECTL* prclSrc, BLENDOBJ* pBlendObj)
{
    // Every wrapper below has this shape: the prototype type and INDEX_Drv constant pick the slot,
    // and the result is whatever the routed function returns.
    return Call<PFN_DrvAlphaBlend>(INDEX_DrvAlphaBlend, psoDest, psoSrc, pco, pxlo, prclDest, prclSrc, pBlendObj);
}

BOOL UnidrvDdiRouter::BitBlt(SURFOBJ* psoTrg, SURFOBJ* psoSrc, SURFOBJ* psoMask, CLIPOBJ* pco, XLATEOBJ* pxlo,
                             RECTL* prclTrg, POINTL* pptlSrc, POINTL* pptlMask, BRUSHOBJ* pbo, POINTL* pptlBrush,
                             ROP4 rop4)
{
    return Call<PFN_DrvBitBlt>(INDEX_DrvBitBlt, psoTrg, psoSrc, psoMask, pco, pxlo, prclTrg, pptlSrc, pptlMask, pbo,
                               pptlBrush, rop4);
}

BOOL UnidrvDdiRouter::CopyBits(SURFOBJ* psoDest, SURFOBJ* psoSrc, CLIPOBJ* pco, XLATEOBJ* pxlo, RECTL* prclDest,
                               POINTL* pptlSrc)
{
    return Call<PFN_DrvCopyBits>(INDEX_DrvCopyBits, psoDest, psoSrc, pco, pxlo, prclDest, pptlSrc);
}

ULONG UnidrvDdiRouter::DitherColor(DHPDEV dhpdev, ULONG iMode, ULONG rgb, ULONG* pul)
{
    return Call<PFN_DrvDitherColor>(INDEX_DrvDitherColor, dhpdev, iMode, rgb, pul);
}

BOOL UnidrvDdiRouter::FillPath(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, BRUSHOBJ* pbo, POINTL* pptlBrushOrg,
                               MIX mix, FLONG flOptions)
{
    return Call<PFN_DrvFillPath>(INDEX_DrvFillPath, pso, ppo, pco, pbo, pptlBrushOrg, mix, flOptions);
}

ULONG UnidrvDdiRouter::FontManagement(SURFOBJ* pso, FONTOBJ* pfo, ULONG iMode, ULONG cjIn, PVOID pvIn, ULONG cjOut,
                                      PVOID pvOut)
{
    return Call<PFN_DrvFontManagement>(INDEX_DrvFontManagement, pso, pfo, iMode, cjIn, pvIn, cjOut, pvOut);
}

ULONG UnidrvDdiRouter::GetGlyphMode(DHPDEV dhpdev, FONTOBJ* pfo)
{
    return Call<PFN_DrvGetGlyphMode>(INDEX_DrvGetGlyphMode, dhpdev, pfo);
}

BOOL UnidrvDdiRouter::GradientFill(SURFOBJ* psoDest, CLIPOBJ* pco, XLATEOBJ* pxlo, TRIVERTEX* pVertex,
                                   ULONG nVertex, PVOID pMesh, ULONG nMesh, RECTL* prclExtents,
                                   POINTL* pptlDitherOrg, ULONG ulMode)
{
    return Call<PFN_DrvGradientFill>(INDEX_DrvGradientFill, psoDest, pco, pxlo, pVertex, nVertex, pMesh, nMesh,
                                     prclExtents, pptlDitherOrg, ulMode);
}

BOOL UnidrvDdiRouter::LineTo(SURFOBJ* pso, CLIPOBJ* pco, BRUSHOBJ* pbo, LONG x1, LONG y1, LONG x2, LONG y2,
                             RECTL* prclBounds, MIX mix)
{
    return Call<PFN_DrvLineTo>(INDEX_DrvLineTo, pso, pco, pbo, x1, y1, x2, y2, prclBounds, mix);
}

BOOL UnidrvDdiRouter::Paint(SURFOBJ* pso, CLIPOBJ* pco, BRUSHOBJ* pbo, POINTL* pptlBrushOrg, MIX mix)
{
    return Call<PFN_DrvPaint>(INDEX_DrvPaint, pso, pco, pbo, pptlBrushOrg, mix);
}

BOOL UnidrvDdiRouter::PlgBlt(SURFOBJ* psoTrg, SURFOBJ* psoSrc, SURFOBJ* psoMsk, CLIPOBJ* pco, XLATEOBJ* pxlo,
                             COLORADJUSTMENT* pca, POINTL* pptlBrushOrg, POINTFIX* pptfx, RECTL* prcl, POINTL* pptl,
                             ULONG iMode)
{
    return Call<PFN_DrvPlgBlt>(INDEX_DrvPlgBlt, psoTrg, psoSrc, psoMsk, pco, pxlo, pca, pptlBrushOrg, pptfx, prcl,
                               pptl, iMode);
}

BOOL UnidrvDdiRouter::QueryAdvanceWidths(DHPDEV dhpdev, FONTOBJ* pfo, ULONG iMode, HGLYPH* phg, PVOID pvWidths,
                                         ULONG cGlyphs)
{
    return Call<PFN_DrvQueryAdvanceWidths>(INDEX_DrvQueryAdvanceWidths, dhpdev, pfo, iMode, phg, pvWidths,
                                           cGlyphs);
}

PIFIMETRICS UnidrvDdiRouter::QueryFont(DHPDEV dhpdev, ULONG_PTR iFile, ULONG iFace, ULONG_PTR* pid)
{
    return Call<PFN_DrvQueryFont>(INDEX_DrvQueryFont, dhpdev, iFile, iFace, pid);
}

LONG UnidrvDdiRouter::QueryFontData(DHPDEV dhpdev, FONTOBJ* pfo, ULONG iMode, HGLYPH hg, GLYPHDATA* pgd, PVOID pv,
                                    ULONG cjSize)
{
    return Call<PFN_DrvQueryFontData>(INDEX_DrvQueryFontData, dhpdev, pfo, iMode, hg, pgd, pv, cjSize);
}

PVOID UnidrvDdiRouter::QueryFontTree(DHPDEV dhpdev, ULONG_PTR iFile, ULONG iFace, ULONG iMode, ULONG_PTR* pid)
{
    return Call<PFN_DrvQueryFontTree>(INDEX_DrvQueryFontTree, dhpdev, iFile, iFace, iMode, pid);
}

BOOL UnidrvDdiRouter::RealizeBrush(BRUSHOBJ* pbo, SURFOBJ* psoTarget, SURFOBJ* psoPattern, SURFOBJ* psoMask,
                                   XLATEOBJ* pxlo, ULONG iHatch)
{
    return Call<PFN_DrvRealizeBrush>(INDEX_DrvRealizeBrush, pbo, psoTarget, psoPattern, psoMask, pxlo, iHatch);
}

BOOL UnidrvDdiRouter::StretchBlt(SURFOBJ* psoDest, SURFOBJ* psoSrc, SURFOBJ* psoMask, CLIPOBJ* pco, XLATEOBJ* pxlo,
                                 COLORADJUSTMENT* pca, POINTL* pptlHTOrg, RECTL* prclDest, RECTL* prclSrc,
                                 POINTL* pptlMask, ULONG iMode)
{
    return Call<PFN_DrvStretchBlt>(INDEX_DrvStretchBlt, psoDest, psoSrc, psoMask, pco, pxlo, pca, pptlHTOrg,
                                   prclDest, prclSrc, pptlMask, iMode);
}

BOOL UnidrvDdiRouter::StretchBltROP(SURFOBJ* psoDest, SURFOBJ* psoSrc, SURFOBJ* psoMask, CLIPOBJ* pco,
                                    XLATEOBJ* pxlo, COLORADJUSTMENT* pca, POINTL* pptlHTOrg, RECTL* prclDest,
                                    RECTL* prclSrc, POINTL* pptlMask, ULONG iMode, BRUSHOBJ* pbo, ROP4 rop4)
{
    return Call<PFN_DrvStretchBltROP>(INDEX_DrvStretchBltROP, psoDest, psoSrc, psoMask, pco, pxlo, pca, pptlHTOrg,
                                      prclDest, prclSrc, pptlMask, iMode, pbo, rop4);
}

BOOL UnidrvDdiRouter::StrokeAndFillPath(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, XFORMOBJ* pxo,
                                        BRUSHOBJ* pboStroke, LINEATTRS* plineattrs, BRUSHOBJ* pboFill,
                                        POINTL* pptlBrushOrg, MIX mixFill, FLONG flOptions)
{
    return Call<PFN_DrvStrokeAndFillPath>(INDEX_DrvStrokeAndFillPath, pso, ppo, pco, pxo, pboStroke, plineattrs,
                                          pboFill, pptlBrushOrg, mixFill, flOptions);
}

BOOL UnidrvDdiRouter::StrokePath(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, XFORMOBJ* pxo, BRUSHOBJ* pbo,
                                 POINTL* pptlBrushOrg, LINEATTRS* plineattrs, MIX mix)
{
    return Call<PFN_DrvStrokePath>(INDEX_DrvStrokePath, pso, ppo, pco, pxo, pbo, pptlBrushOrg, plineattrs, mix);
}

BOOL UnidrvDdiRouter::TextOut(SURFOBJ* pso, STROBJ* pstro, FONTOBJ* pfo, CLIPOBJ* pco, RECTL* prclExtra,
                              RECTL* prclOpaque, BRUSHOBJ* pboFore, BRUSHOBJ* pboOpaque, POINTL* pptlOrg, MIX mix)
{
    return Call<PFN_DrvTextOut>(INDEX_DrvTextOut, pso, pstro, pfo, pco, prclExtra, prclOpaque, pboFore, pboOpaque,
                                pptlOrg, mix);
}

BOOL UnidrvDdiRouter::TransparentBlt(SURFOBJ* psoDst, SURFOBJ* psoSrc, CLIPOBJ* pco, XLATEOBJ* pxlo,
                                     RECTL* prclDst, RECTL* prclSrc, ULONG iTransColor, ULONG ulReserved)
{
    return Call<PFN_DrvTransparentBlt>(INDEX_DrvTransparentBlt, psoDst, psoSrc, pco, pxlo, prclDst, prclSrc,
                                       iTransColor, ulReserved);
}

// Document and page calls route like drawing calls. A plug-in hook for StartDoc runs instead of
// Unidrv's own, which logs and returns TRUE when the surface has a device.
BOOL UnidrvDdiRouter::StartDoc(SURFOBJ* pso, LPWSTR pwszDocName, DWORD dwJobId)
{
    return Call<PFN_DrvStartDoc>(INDEX_DrvStartDoc, pso, pwszDocName, dwJobId);
}

BOOL UnidrvDdiRouter::EndDoc(SURFOBJ* pso, FLONG fl) { return Call<PFN_DrvEndDoc>(INDEX_DrvEndDoc, pso, fl); }

BOOL UnidrvDdiRouter::StartPage(SURFOBJ* pso) { return Call<PFN_DrvStartPage>(INDEX_DrvStartPage, pso); }

BOOL UnidrvDdiRouter::SendPage(SURFOBJ* pso) { return Call<PFN_DrvSendPage>(INDEX_DrvSendPage, pso); }

BOOL UnidrvDdiRouter::StartBanding(SURFOBJ* pso, POINTL* pptl)
{
    return Call<PFN_DrvStartBanding>(INDEX_DrvStartBanding, pso, pptl);
}

BOOL UnidrvDdiRouter::NextBand(SURFOBJ* pso, POINTL* pptl)
{
    return Call<PFN_DrvNextBand>(INDEX_DrvNextBand, pso, pptl);
}

// When unhooked, this reaches Unidrv's own Escape, which answers 0 for every escape.
ULONG UnidrvDdiRouter::Escape(SURFOBJ* pso, ULONG iEsc, ULONG cjIn, PVOID pvIn, ULONG cjOut, PVOID pvOut)
{
    return Call<PFN_DrvEscape>(INDEX_DrvEscape, pso, iEsc, cjIn, pvIn, cjOut, pvOut);
}

// Unidrv's own version always answers FALSE, so TRUE here can only come from a plug-in hook.
BOOL UnidrvDdiRouter::QueryDeviceSupport(SURFOBJ* pso, XLATEOBJ* pxlo, XFORMOBJ* pxo, ULONG iType, ULONG cjIn,
                                         PVOID pvIn, ULONG cjOut, PVOID pvOut)
{
    return Call<PFN_DrvQueryDeviceSupport>(INDEX_DrvQueryDeviceSupport, pso, pxlo, pxo, iType, cjIn, pvIn, cjOut,
                                           pvOut);
}
