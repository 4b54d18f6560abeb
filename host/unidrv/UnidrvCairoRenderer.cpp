// The cairo band renderer: clips, the application of masks to the band, and
// the fills of rectangles and regions.
#include "host/unidrv/UnidrvCairoRenderer.h"

#include <cairo.h>

#include <algorithm>
#include <cstring>

#include "winplat/engine.h"

namespace {

constexpr ULONG kNoSolidColour = 0xFFFFFFFFu;

BYTE* Row(SURFOBJ* pso, LONG y) { return static_cast<BYTE*>(pso->pvScan0) + static_cast<LONG_PTR>(y) * pso->lDelta; }

RECTL Ordered(const RECTL& r)
{
    return RECTL{std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
                 std::max(r.top, r.bottom)};
}

}  // namespace

bool UnidrvCairoRenderer::IsDrawable(const SURFOBJ* pso)
{
    return pso && pso->iBitmapFormat == BMF_24BPP && pso->pvScan0 && pso->sizlBitmap.cx > 0 &&
           pso->sizlBitmap.cy > 0 &&
           (pso->lDelta < 0 ? -static_cast<LONGLONG>(pso->lDelta) : pso->lDelta) >=
               static_cast<LONGLONG>(pso->sizlBitmap.cx) * 3;
}

UnidrvPixelWriter UnidrvCairoRenderer::MakeWriter(UnidrvRasterOp op, BRUSHOBJ* pbo)
{
    if (!op.ReadsPen())
        return UnidrvPixelWriter(op, 0);
    if (!pbo)
        return UnidrvPixelWriter();
    // The logical colour's top byte is a translucent brush's transparency.
    ULONG rgb = BRUSHOBJ_ulGetBrushColor(pbo);
    const BYTE opacity = rgb == kNoSolidColour ? 255 : static_cast<BYTE>(255 - (rgb >> 24));
    // The device's colour index (PAL_BGR); a brush that has none may still
    // carry a logical RGB colour.
    if (pbo->iSolidColor != kNoSolidColour)
        return UnidrvPixelWriter(op, pbo->iSolidColor, opacity);
    if (rgb == kNoSolidColour)
        return UnidrvPixelWriter();
    return UnidrvPixelWriter(op, ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF), opacity);
}

void UnidrvCairoRenderer::SetDeviceInfo(const GDIINFO& gdiInfo)
{
    thin_.SetStyleSteps(gdiInfo.xStyleStep, gdiInfo.yStyleStep, gdiInfo.denStyleStep);
}

void UnidrvCairoRenderer::EraseBand(SURFOBJ* band)
{
    if (band && band->pvBits)
        memset(band->pvBits, 0xFF, band->cjBits);
}

UnidrvCairoRenderer::Area UnidrvCairoRenderer::ReadClip(SURFOBJ* pso, CLIPOBJ* pco, const RECTL& reach)
{
    bool failed = false;
    if (clip_.Read(pco, pso->sizlBitmap.cx, pso->sizlBitmap.cy, reach, true, &failed))
        return Area::Ready;
    return failed ? Area::Failed : Area::Missed;
}

UnidrvCairoRenderer::Area UnidrvCairoRenderer::BeginDrawing(SURFOBJ* pso, CLIPOBJ* pco, const RECTL& reach,
                                                            cairo_t** cr)
{
    Area area = ReadClip(pso, pco, reach);
    if (area != Area::Ready)
        return area;
    *cr = mask_.Begin(pso->sizlBitmap.cx, pso->sizlBitmap.cy, clip_.GetBox());
    return *cr ? Area::Ready : Area::Failed;
}

bool UnidrvCairoRenderer::EndDrawing(cairo_t* cr)
{
    if (clip_.HasPath()) {
        // DEST_IN keeps the mask inside the path and clears it elsewhere in
        // the context's clip (the box's rows).
        cairo_new_path(cr);
        cairo_identity_matrix(cr);
        clip_.GetPath().AppendTo(cr);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        cairo_set_source_rgba(cr, 0, 0, 0, 1);
        cairo_set_operator(cr, CAIRO_OPERATOR_DEST_IN);
        cairo_fill(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    }
    return mask_.End();
}

bool UnidrvCairoRenderer::MaskClipPath(SURFOBJ* pso)
{
    cairo_t* cr = mask_.Begin(pso->sizlBitmap.cx, pso->sizlBitmap.cy, clip_.GetBox());
    if (!cr)
        return false;
    clip_.GetPath().AppendTo(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_fill(cr);
    return mask_.End();
}

void UnidrvCairoRenderer::Apply(SURFOBJ* pso, const UnidrvPixelWriter& writer, BYTE low, BYTE high)
{
    if (writer.WritesNothing())
        return;
    const BYTE* mask = mask_.Pixels();
    const LONG stride = mask_.Stride();
    for (const RECTL& r : clip_.GetRects()) {
        for (LONG y = r.top; y < r.bottom; ++y)
            writer.WriteMasked(Row(pso, y), mask + static_cast<LONG_PTR>(y) * stride, r.left, r.right, low, high);
    }
}

BOOL UnidrvCairoRenderer::FillArea(SURFOBJ* pso, CLIPOBJ* pco, const RECTL& area, const UnidrvPixelWriter& writer)
{
    if (writer.WritesNothing())
        return TRUE;
    Area clip = ReadClip(pso, pco, area);
    if (clip != Area::Ready)
        return clip == Area::Missed;
    if (!clip_.HasPath()) {
        for (const RECTL& r : clip_.GetRects()) {
            for (LONG y = r.top; y < r.bottom; ++y)
                writer.WriteSpan(Row(pso, y), r.left, r.right);
        }
        return TRUE;
    }
    if (!MaskClipPath(pso))
        return FALSE;
    Apply(pso, writer, 1, 255);
    return TRUE;
}

BOOL UnidrvCairoRenderer::BitBlt(SURFOBJ* psoTrg, SURFOBJ* psoSrc, SURFOBJ* psoMask, CLIPOBJ* pco, XLATEOBJ* pxlo,
                                 RECTL* prclTrg, POINTL* pptlSrc, POINTL* pptlMask, BRUSHOBJ* pbo, POINTL* pptlBrush,
                                 ROP4 rop4)
{
    if (!IsDrawable(psoTrg))
        return FALSE;
    // Bitmaps are not drawn; a ROP4 whose foreground reads the source has
    // no operation here either.
    if (psoSrc || !prclTrg)
        return TRUE;
    return FillArea(psoTrg, pco, Ordered(*prclTrg), MakeWriter(UnidrvRasterOp::FromRop4(rop4), pbo));
}

BOOL UnidrvCairoRenderer::Paint(SURFOBJ* pso, CLIPOBJ* pco, BRUSHOBJ* pbo, POINTL* pptlBrushOrg, MIX mix)
{
    if (!IsDrawable(pso))
        return FALSE;
    return FillArea(pso, pco, RECTL{0, 0, pso->sizlBitmap.cx, pso->sizlBitmap.cy},
                    MakeWriter(UnidrvRasterOp::FromMix(mix), pbo));
}

BOOL UnidrvCairoRenderer::GradientFill(SURFOBJ* psoDest, CLIPOBJ* pco, XLATEOBJ* pxlo, TRIVERTEX* pVertex,
                                       ULONG nVertex, PVOID pMesh, ULONG nMesh, RECTL* prclExtents,
                                       POINTL* pptlDitherOrg, ULONG ulMode)
{
    if (!IsDrawable(psoDest) || !pVertex || !pMesh)
        return FALSE;
    if (ulMode != GRADIENT_FILL_RECT_H && ulMode != GRADIENT_FILL_RECT_V)
        return TRUE;  // triangles are not drawn
    const bool horizontal = ulMode == GRADIENT_FILL_RECT_H;
    const GRADIENT_RECT* meshes = static_cast<const GRADIENT_RECT*>(pMesh);
    std::vector<BYTE> colours;
    for (ULONG m = 0; m < nMesh; ++m) {
        if (meshes[m].UpperLeft >= nVertex || meshes[m].LowerRight >= nVertex)
            return FALSE;
        const TRIVERTEX* a = &pVertex[meshes[m].UpperLeft];
        const TRIVERTEX* b = &pVertex[meshes[m].LowerRight];
        RECTL area = Ordered(RECTL{a->x, a->y, b->x, b->y});
        // The colours run from the vertex on the left (top) to the other.
        if (horizontal ? a->x > b->x : a->y > b->y)
            std::swap(a, b);
        Area clip = ReadClip(psoDest, pco, area);
        if (clip == Area::Failed)
            return FALSE;
        if (clip == Area::Missed)
            continue;
        if (clip_.HasPath() && !MaskClipPath(psoDest))
            return FALSE;
        // Each pixel takes the colour at its centre: the 16-bit channels
        // interpolated, their high bytes stored. Only the visible part of
        // the gradient is worked out.
        const RECTL& box = clip_.GetBox();
        const LONGLONG start = horizontal ? area.left : area.top;
        const double length = static_cast<double>(horizontal ? static_cast<LONGLONG>(area.right) - area.left
                                                             : static_cast<LONGLONG>(area.bottom) - area.top);
        const LONG visible = horizontal ? box.left : box.top;
        const LONG count = horizontal ? box.right - box.left : box.bottom - box.top;
        colours.resize(static_cast<size_t>(count) * 3);
        const COLOR16 from[3] = {a->Blue, a->Green, a->Red};
        const COLOR16 to[3] = {b->Blue, b->Green, b->Red};
        for (LONG i = 0; i < count; ++i) {
            double t = (static_cast<double>(visible + i - start) + 0.5) / length;
            for (int c = 0; c < 3; ++c)
                colours[static_cast<size_t>(i) * 3 + c] = static_cast<BYTE>((from[c] + (to[c] - from[c]) * t) / 256);
        }
        const BYTE* mask = clip_.HasPath() ? mask_.Pixels() : nullptr;
        for (const RECTL& r : clip_.GetRects()) {
            for (LONG y = r.top; y < r.bottom; ++y) {
                BYTE* row = Row(psoDest, y);
                const BYTE* maskRow = mask ? mask + static_cast<LONG_PTR>(y) * mask_.Stride() : nullptr;
                for (LONG x = r.left; x < r.right; ++x) {
                    if (maskRow && !maskRow[x])
                        continue;
                    const BYTE* colour = &colours[static_cast<size_t>((horizontal ? x : y) - visible) * 3];
                    memcpy(row + static_cast<LONG_PTR>(x) * 3, colour, 3);
                }
            }
        }
    }
    return TRUE;
}

BOOL UnidrvCairoRenderer::AlphaBlend(SURFOBJ* psoDest, SURFOBJ* psoSrc, CLIPOBJ* pco, XLATEOBJ* pxlo,
                                     RECTL* prclDest, RECTL* prclSrc, BLENDOBJ* pBlendObj)
{
    return EngAlphaBlend(psoDest, psoSrc, pco, pxlo, prclDest, prclSrc, pBlendObj);
}

BOOL UnidrvCairoRenderer::CopyBits(SURFOBJ*, SURFOBJ*, CLIPOBJ*, XLATEOBJ*, RECTL*, POINTL*) { return TRUE; }

BOOL UnidrvCairoRenderer::StretchBlt(SURFOBJ*, SURFOBJ*, SURFOBJ*, CLIPOBJ*, XLATEOBJ*, COLORADJUSTMENT*, POINTL*,
                                     RECTL*, RECTL*, POINTL*, ULONG)
{
    return TRUE;
}

BOOL UnidrvCairoRenderer::StretchBltROP(SURFOBJ*, SURFOBJ*, SURFOBJ*, CLIPOBJ*, XLATEOBJ*, COLORADJUSTMENT*,
                                        POINTL*, RECTL*, RECTL*, POINTL*, ULONG, BRUSHOBJ*, ROP4)
{
    return TRUE;
}

BOOL UnidrvCairoRenderer::PlgBlt(SURFOBJ*, SURFOBJ*, SURFOBJ*, CLIPOBJ*, XLATEOBJ*, COLORADJUSTMENT*, POINTL*,
                                 POINTFIX*, RECTL*, POINTL*, ULONG)
{
    return TRUE;
}

BOOL UnidrvCairoRenderer::TransparentBlt(SURFOBJ*, SURFOBJ*, CLIPOBJ*, XLATEOBJ*, RECTL*, RECTL*, ULONG, ULONG)
{
    return TRUE;
}
