// The cairo band renderer: text runs.
#include <cairo.h>

#include <algorithm>

#include "host/unidrv/UnidrvCairoRenderer.h"
#include "winplat/engine.h"

namespace {

RECTL Ordered(const RECTL& r)
{
    return RECTL{std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
                 std::max(r.top, r.bottom)};
}

bool IsZero(const RECTL& r) { return r.left == 0 && r.top == 0 && r.right == 0 && r.bottom == 0; }

// A coordinate moved by an origin, held where a LONG reaches.
LONG Moved(LONG value, LONG by)
{
    const LONGLONG sum = static_cast<LONGLONG>(value) + by;
    return static_cast<LONG>(std::max<LONGLONG>(-0x7FFFFFFF, std::min<LONGLONG>(0x7FFFFFFF, sum)));
}

// The most extra rectangles a run is read for: a run has an underline and a
// strike-out, so a list without its rectangle of zeros ends here.
constexpr size_t kMostExtraRects = 64;

}  // namespace

bool UnidrvCairoRenderer::DrawGlyphs(SURFOBJ* pso, STROBJ* pstro, FONTOBJ* pfo, CLIPOBJ* pco,
                                     const UnidrvPixelWriter& writer)
{
    // Each glyph's outline relative to its origin, kept when it may touch the
    // band: a long run over many bands costs a read per glyph, not a fill.
    const RECTL band{0, 0, pso->sizlBitmap.cx, pso->sizlBitmap.cy};
    size_t used = 0;
    RECTL reach{0, 0, 0, 0};
    STROBJ_vEnumStart(pstro);
    BOOL more = TRUE;
    while (more) {
        ULONG count = 0;
        GLYPHPOS* batch = nullptr;
        more = STROBJ_bEnum(pstro, &count, &batch);
        if (more == static_cast<BOOL>(DDI_ERROR))
            return false;
        for (ULONG i = 0; batch && i < count; ++i) {
            HGLYPH glyph = batch[i].hg;
            PVOID data = nullptr;
            if (FONTOBJ_cGetGlyphs(pfo, FO_PATHOBJ, 1, &glyph, &data) != 1 || !data)
                continue;
            if (glyphs_.size() <= used)
                glyphs_.emplace_back();
            UnidrvPathReader& path = glyphs_[used];
            if (!path.Read(static_cast<GLYPHDATA*>(data)->gdf.ppo) || path.IsEmpty())
                continue;
            const POINTL origin = batch[i].ptl;
            const RECTL own = path.GetPixelBounds();
            const RECTL at{Moved(own.left, origin.x), Moved(own.top, origin.y), Moved(own.right, origin.x),
                           Moved(own.bottom, origin.y)};
            if (at.right <= band.left || at.left >= band.right || at.bottom <= band.top || at.top >= band.bottom)
                continue;
            reach = used == 0 ? at
                              : RECTL{std::min(reach.left, at.left), std::min(reach.top, at.top),
                                      std::max(reach.right, at.right), std::max(reach.bottom, at.bottom)};
            if (glyphOrigins_.size() <= used)
                glyphOrigins_.resize(used + 1);
            glyphOrigins_[used] = origin;
            ++used;
        }
    }
    if (used == 0)
        return true;
    cairo_t* cr = nullptr;
    Area area = BeginDrawing(pso, pco, reach, &cr);
    if (area != Area::Ready)
        return area == Area::Missed;
    for (size_t i = 0; i < used; ++i) {
        // A glyph is scan-converted as a font rasteriser does, with pixel
        // centres half a pixel right of and below its origin's grid: the
        // origin is the top left corner of its pixel, not the pixel's centre
        // as for other drawing. The origins of glyphs near the band are
        // small, so cairo's fixed point holds them.
        cairo_identity_matrix(cr);
        cairo_translate(cr, glyphOrigins_[i].x - UnidrvPathReader::kCairoOffsetX,
                        glyphOrigins_[i].y - UnidrvPathReader::kCairoOffsetY);
        glyphs_[i].AppendTo(cr);
    }
    cairo_identity_matrix(cr);
    // A glyph's contours, and glyphs that overlap, add up: the winding rule.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_fill(cr);
    if (!EndDrawing(cr))
        return false;
    Apply(pso, writer, 1, 255);
    return true;
}

BOOL UnidrvCairoRenderer::TextOut(SURFOBJ* pso, STROBJ* pstro, FONTOBJ* pfo, CLIPOBJ* pco, RECTL* prclExtra,
                                  RECTL* prclOpaque, BRUSHOBJ* pboFore, BRUSHOBJ* pboOpaque, POINTL* pptlOrg, MIX mix)
{
    if (!IsDrawable(pso))
        return FALSE;
    if (prclOpaque &&
        !FillArea(pso, pco, Ordered(*prclOpaque), MakeWriter(UnidrvRasterOp::FromMix(R2_COPYPEN), pboOpaque)))
        return FALSE;
    UnidrvPixelWriter fore = MakeWriter(UnidrvRasterOp::FromMix(mix), pboFore);
    if (fore.WritesNothing())
        return TRUE;
    if (pstro && pfo && !DrawGlyphs(pso, pstro, pfo, pco, fore))
        return FALSE;
    for (size_t i = 0; prclExtra && i < kMostExtraRects && !IsZero(prclExtra[i]); ++i) {
        if (!FillArea(pso, pco, Ordered(prclExtra[i]), fore))
            return FALSE;
    }
    return TRUE;
}
