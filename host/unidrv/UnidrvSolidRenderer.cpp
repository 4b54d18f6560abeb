#include "host/unidrv/UnidrvSolidRenderer.h"

#include <cstring>

#include "winplat/engine.h"

namespace {

constexpr ULONG kNoSolidColour = 0xFFFFFFFFu;
constexpr BYTE kNoTable = 0xFF;

// A binary raster operation as its truth table: bit (P * 2 + D) holds the
// result for pen bit P and destination bit D. The ROP2 code c (1 to 16) has
// the table c - 1.
BYTE TableFromMix(MIX mix)
{
    ULONG code = mix & 0xFF;
    return code >= 1 && code <= 16 ? static_cast<BYTE>(code - 1) : kNoTable;
}

// The foreground ternary operation of a ROP4 as a binary table, when it
// does not read a source. A ternary code's bit (P * 4 + S * 2 + D) is its
// result, so it ignores the source when bits 2, 3, 6, 7 repeat bits 0, 1, 4, 5.
BYTE TableFromRop4(ROP4 rop4)
{
    ULONG rop3 = rop4 & 0xFF;
    if (((rop3 >> 2) & 0x33) != (rop3 & 0x33))
        return kNoTable;
    return static_cast<BYTE>((rop3 & 1) | (rop3 & 2) | ((rop3 >> 2) & 4) | ((rop3 >> 2) & 8));
}

bool TableReadsPen(BYTE table) { return (table & 3) != (table >> 2); }

BYTE ApplyTable(BYTE table, BYTE pen, BYTE dest)
{
    BYTE result = 0;
    if (table & 1)
        result |= static_cast<BYTE>(~pen & ~dest);
    if (table & 2)
        result |= static_cast<BYTE>(~pen & dest);
    if (table & 4)
        result |= static_cast<BYTE>(pen & ~dest);
    if (table & 8)
        result |= static_cast<BYTE>(pen & dest);
    return result;
}

RECTL Intersect(const RECTL& a, const RECTL& b)
{
    RECTL r{a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top,
            a.right < b.right ? a.right : b.right, a.bottom < b.bottom ? a.bottom : b.bottom};
    return r;
}

bool IsEmpty(const RECTL& r) { return r.left >= r.right || r.top >= r.bottom; }

// One operation on the pixels of a 24-bit band: the pen is a PAL_BGR colour
// index, blue in its low byte as in the pixel's first byte.
class SolidFill
{
public:
    SolidFill(SURFOBJ* band, ULONG colour, BYTE table) : band_(band), table_(table)
    {
        pen_[0] = static_cast<BYTE>(colour);
        pen_[1] = static_cast<BYTE>(colour >> 8);
        pen_[2] = static_cast<BYTE>(colour >> 16);
    }

    // The part of area inside the band and the clip.
    void Fill(RECTL area, CLIPOBJ* clip)
    {
        area = Intersect(area, RECTL{0, 0, band_->sizlBitmap.cx, band_->sizlBitmap.cy});
        if (IsEmpty(area))
            return;
        if (!clip || clip->iDComplexity == DC_TRIVIAL) {
            FillRect(area);
            return;
        }
        if (clip->iDComplexity == DC_RECT) {
            FillRect(Intersect(area, clip->rclBounds));
            return;
        }
        struct {
            ULONG count;
            RECTL rects[16];
        } batch;
        CLIPOBJ_cEnumStart(clip, FALSE, CT_RECTANGLES, CD_ANY, 0);
        BOOL more;
        do {
            batch.count = 0;
            more = CLIPOBJ_bEnum(clip, sizeof(batch), reinterpret_cast<ULONG*>(&batch));
            for (ULONG i = 0; i < batch.count && i < 16; ++i)
                FillRect(Intersect(area, batch.rects[i]));
        } while (more);
    }

private:
    void FillRect(const RECTL& r)
    {
        if (IsEmpty(r))
            return;
        for (LONG y = r.top; y < r.bottom; ++y) {
            BYTE* pixel = static_cast<BYTE*>(band_->pvScan0) + static_cast<LONG_PTR>(y) * band_->lDelta + r.left * 3;
            for (LONG x = r.left; x < r.right; ++x, pixel += 3) {
                for (int c = 0; c < 3; ++c)
                    pixel[c] = ApplyTable(table_, pen_[c], pixel[c]);
            }
        }
    }

    SURFOBJ* band_;
    BYTE table_;
    BYTE pen_[3];
};

// Fills area with the operation when the band is one this renderer draws
// on and the operation has the colour it needs.
void FillWith(SURFOBJ* pso, const RECTL& area, CLIPOBJ* pco, BRUSHOBJ* pbo, BYTE table)
{
    if (!pso || pso->iBitmapFormat != BMF_24BPP || !pso->pvScan0 || table == kNoTable)
        return;
    ULONG colour = pbo ? pbo->iSolidColor : kNoSolidColour;
    if (TableReadsPen(table) && colour == kNoSolidColour)
        return;
    SolidFill(pso, colour, table).Fill(area, pco);
}

// The pixels whose centres lie inside a path's bounds.
RECTL PathArea(PATHOBJ* ppo)
{
    RECTFX bounds{};
    PATHOBJ_vGetBounds(ppo, &bounds);
    return RECTL{(bounds.xLeft + 7) >> 4, (bounds.yTop + 7) >> 4, (bounds.xRight + 7) >> 4,
                 (bounds.yBottom + 7) >> 4};
}

}  // namespace

void UnidrvSolidRenderer::EraseBand(SURFOBJ* band)
{
    if (band && band->pvBits)
        memset(band->pvBits, 0xFF, band->cjBits);
}

BOOL UnidrvSolidRenderer::BitBlt(SURFOBJ* psoTrg, SURFOBJ* psoSrc, SURFOBJ* psoMask, CLIPOBJ* pco,
                                 XLATEOBJ* pxlo, RECTL* prclTrg, POINTL* pptlSrc, POINTL* pptlMask,
                                 BRUSHOBJ* pbo, POINTL* pptlBrush, ROP4 rop4)
{
    if (prclTrg && !psoSrc)
        FillWith(psoTrg, *prclTrg, pco, pbo, TableFromRop4(rop4));
    return TRUE;
}

BOOL UnidrvSolidRenderer::CopyBits(SURFOBJ*, SURFOBJ*, CLIPOBJ*, XLATEOBJ*, RECTL*, POINTL*) { return TRUE; }

BOOL UnidrvSolidRenderer::Paint(SURFOBJ* pso, CLIPOBJ* pco, BRUSHOBJ* pbo, POINTL* pptlBrushOrg, MIX mix)
{
    if (pso)
        FillWith(pso, pco ? pco->rclBounds : RECTL{0, 0, pso->sizlBitmap.cx, pso->sizlBitmap.cy}, pco, pbo,
                 TableFromMix(mix));
    return TRUE;
}

BOOL UnidrvSolidRenderer::FillPath(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, BRUSHOBJ* pbo, POINTL* pptlBrushOrg,
                                   MIX mix, FLONG flOptions)
{
    if (ppo)
        FillWith(pso, PathArea(ppo), pco, pbo, TableFromMix(mix));
    return TRUE;
}

BOOL UnidrvSolidRenderer::StrokePath(SURFOBJ*, PATHOBJ*, CLIPOBJ*, XFORMOBJ*, BRUSHOBJ*, POINTL*, LINEATTRS*, MIX)
{
    return TRUE;
}

BOOL UnidrvSolidRenderer::StrokeAndFillPath(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, XFORMOBJ* pxo,
                                            BRUSHOBJ* pboStroke, LINEATTRS* plineattrs, BRUSHOBJ* pboFill,
                                            POINTL* pptlBrushOrg, MIX mixFill, FLONG flOptions)
{
    if (ppo)
        FillWith(pso, PathArea(ppo), pco, pboFill, TableFromMix(mixFill));
    return TRUE;
}

BOOL UnidrvSolidRenderer::LineTo(SURFOBJ*, CLIPOBJ*, BRUSHOBJ*, LONG, LONG, LONG, LONG, RECTL*, MIX) { return TRUE; }

BOOL UnidrvSolidRenderer::TextOut(SURFOBJ* pso, STROBJ* pstro, FONTOBJ* pfo, CLIPOBJ* pco, RECTL* prclExtra,
                                  RECTL* prclOpaque, BRUSHOBJ* pboFore, BRUSHOBJ* pboOpaque, POINTL* pptlOrg,
                                  MIX mix)
{
    if (prclOpaque)
        FillWith(pso, *prclOpaque, pco, pboOpaque, TableFromMix(R2_COPYPEN));
    return TRUE;
}

BOOL UnidrvSolidRenderer::StretchBlt(SURFOBJ*, SURFOBJ*, SURFOBJ*, CLIPOBJ*, XLATEOBJ*, COLORADJUSTMENT*, POINTL*,
                                     RECTL*, RECTL*, POINTL*, ULONG)
{
    return TRUE;
}

BOOL UnidrvSolidRenderer::StretchBltROP(SURFOBJ*, SURFOBJ*, SURFOBJ*, CLIPOBJ*, XLATEOBJ*, COLORADJUSTMENT*,
                                        POINTL*, RECTL*, RECTL*, POINTL*, ULONG, BRUSHOBJ*, ROP4)
{
    return TRUE;
}

BOOL UnidrvSolidRenderer::PlgBlt(SURFOBJ*, SURFOBJ*, SURFOBJ*, CLIPOBJ*, XLATEOBJ*, COLORADJUSTMENT*, POINTL*,
                                 POINTFIX*, RECTL*, POINTL*, ULONG)
{
    return TRUE;
}

BOOL UnidrvSolidRenderer::AlphaBlend(SURFOBJ*, SURFOBJ*, CLIPOBJ*, XLATEOBJ*, RECTL*, RECTL*, BLENDOBJ*)
{
    return TRUE;
}

BOOL UnidrvSolidRenderer::GradientFill(SURFOBJ*, CLIPOBJ*, XLATEOBJ*, TRIVERTEX*, ULONG, PVOID, ULONG, RECTL*,
                                       POINTL*, ULONG)
{
    return TRUE;
}

BOOL UnidrvSolidRenderer::TransparentBlt(SURFOBJ*, SURFOBJ*, CLIPOBJ*, XLATEOBJ*, RECTL*, RECTL*, ULONG, ULONG)
{
    return TRUE;
}
