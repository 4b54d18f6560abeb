// The cairo band renderer: bitmaps and brushes drawn pixel by pixel, each
// through the clip (rectangles, or a path's inside through the mask).
#include <algorithm>
#include <cstring>
#include <vector>

#include "host/unidrv/UnidrvCairoRenderer.h"
#include "host/unidrv/UnidrvRop3.h"
#include "winplat/engine.h"

namespace {

// The iSolidColor of a brush that has no solid colour; HasPattern checks it.
constexpr ULONG kNoSolidColour = 0xFFFFFFFFu;
// The ternary code of SRCCOPY, whose result is the source alone. Stretch writes the sample
// directly for it, and BitBlt may copy whole rows.
constexpr BYTE kSrcCopy = 0xCC;

// The first byte of row y; a negative lDelta walks upward from pvScan0.
BYTE* Row(SURFOBJ* pso, LONG y) { return static_cast<BYTE*>(pso->pvScan0) + static_cast<LONG_PTR>(y) * pso->lDelta; }

RECTL Ordered(const RECTL& r)
{
    // Swaps coordinates so that left <= right and top <= bottom: (10, 0, 2, 5) becomes (2, 0, 10,
    // 5). Stretch still reads the unordered rectangles to decide on mirroring.
    return RECTL{std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
                 std::max(r.top, r.bottom)};
}

// Reads a 24-bit pixel with byte 0 as the low byte. WritePixel is its inverse and drops the top
// byte.
ULONG ReadPixel(const BYTE* p) { return p[0] | (p[1] << 8) | (static_cast<ULONG>(p[2]) << 16); }

void WritePixel(BYTE* p, ULONG colour)
{
    p[0] = static_cast<BYTE>(colour);
    p[1] = static_cast<BYTE>(colour >> 8);
    p[2] = static_cast<BYTE>(colour >> 16);
}

// A source that is the target itself: a copy of the surface's rows, read in
// its place, so that what the call writes never feeds what it reads.
class SurfaceCopy
{
public:
    // Points *surface at the copy when it is target.
    bool Take(SURFOBJ** surface, const SURFOBJ* target)
    {
        // Any other source is used as it is. The answer is true either way, so in the callers' &&
        // only the source's Init can fail.
        if (*surface != target)
            return true;
        const SURFOBJ& s = **surface;
        // The copy's rows are laid top-down at the absolute step. A bottom-up surface is therefore
        // copied row 0 first, and the copy's lDelta is positive.
        const LONG_PTR step = s.lDelta < 0 ? -static_cast<LONG_PTR>(s.lDelta) : s.lDelta;
        // Whole steps are copied, padding included, so the copy's rows are as long as the
        // original's.
        bytes_.resize(static_cast<size_t>(step) * static_cast<size_t>(s.sizlBitmap.cy));
        for (LONG y = 0; y < s.sizlBitmap.cy; ++y)
            memcpy(&bytes_[static_cast<size_t>(y) * step],
                   static_cast<const BYTE*>(s.pvScan0) + static_cast<LONG_PTR>(y) * s.lDelta, static_cast<size_t>(step));
        // The copy keeps every other field of the surface, such as size and format; only its bits
        // and its step change. copy_ lives in this object, so the SurfaceCopy must outlive every
        // read through *surface.
        copy_ = s;
        copy_.pvScan0 = bytes_.data();
        copy_.pvBits = bytes_.data();
        copy_.lDelta = static_cast<LONG>(step);
        *surface = &copy_;
        return true;
    }

private:
    std::vector<BYTE> bytes_;
    SURFOBJ copy_{};
};

// For each destination column (or row) of a stretch: the source pixels it
// covers, [first, last), and the one under its centre.
struct StretchStep {
    // The first source index covered, inclusive.
    LONG first;
    // One past the last source index covered.
    LONG last;
    // The source index under the destination pixel's centre, used when not combining or when a
    // pixel covers only one source pixel.
    LONG nearest;
};

std::vector<StretchStep> StretchSteps(LONG destStart, LONG destCount, LONG visibleStart, LONG visibleCount,
                                      LONG srcStart, LONG srcCount, bool flip)
{
    // A negative visibleCount yields no steps.
    std::vector<StretchStep> steps(static_cast<size_t>(std::max<LONG>(visibleCount, 0)));
    for (LONG v = 0; v < visibleCount; ++v) {
        // v counts from the visible start, while i is the offset in the whole destination. Source
        // positions therefore do not depend on which part of the destination is visible.
        LONGLONG i = static_cast<LONGLONG>(visibleStart) + v - destStart;
        // Mirroring counts from the other end: with destCount 4, the first pixel maps as i 3.
        if (flip)
            i = destCount - 1 - i;
        StretchStep& step = steps[static_cast<size_t>(v)];
        // Source runs are proportional. destCount 2 over srcCount 5 gives [0,2) and [2,5), and
        // nearest 5/4 = 1 and 15/4 = 3, all from srcStart.
        step.first = srcStart + static_cast<LONG>(i * srcCount / destCount);
        step.last = srcStart + static_cast<LONG>((i + 1) * srcCount / destCount);
        step.nearest = srcStart + static_cast<LONG>((2 * i + 1) * srcCount / (2 * static_cast<LONGLONG>(destCount)));
        // When enlarging, a pixel may cover no whole source pixel: destCount 5 over srcCount 2
        // gives first 0 and last 0 for i 1. It then takes nearest alone, 3*2/10 = 0.
        if (step.last <= step.first)
            step.first = step.nearest, step.last = step.nearest + 1;
    }
    return steps;
}

}  // namespace

bool UnidrvCairoRenderer::HasPattern(BRUSHOBJ* pbo)
{
    // Only a brush with no solid colour and an existing realisation counts as a pattern. Solid
    // brushes go through the pixel writer instead.
    return pbo && pbo->iSolidColor == kNoSolidColour && UnidrvRealizedBrush::Of(pbo) != nullptr;
}

UnidrvCairoRenderer::Area UnidrvCairoRenderer::ForEachSpan(SURFOBJ* pso, CLIPOBJ* pco, const RECTL& reach,
                                                           const std::function<void(LONG, LONG, LONG)>& span)
{
    Area area = ReadClip(pso, pco, reach);
    if (area != Area::Ready)
        return area;
    // A clip of rectangles alone hands every row of each rectangle over whole.
    if (!clip_.HasPath()) {
        for (const RECTL& r : clip_.GetRects())
            for (LONG y = r.top; y < r.bottom; ++y)
                span(y, r.left, r.right);
        return Area::Ready;
    }
    // A path clip is first drawn into the mask. Each rectangle row is then split into runs of
    // nonzero mask bytes.
    if (!MaskClipPath(pso))
        return Area::Failed;
    const BYTE* mask = mask_.Pixels();
    for (const RECTL& r : clip_.GetRects()) {
        for (LONG y = r.top; y < r.bottom; ++y) {
            const BYTE* m = mask + static_cast<LONG_PTR>(y) * mask_.Stride();
            LONG x = r.left;
            // Skips zeros, then measures the nonzero run after them. For example, mask bytes 0 255
            // 255 0 255 from r.left 0 give spans [1,3) and [4,5).
            while (x < r.right) {
                while (x < r.right && !m[x])
                    ++x;
                LONG end = x;
                while (end < r.right && m[end])
                    ++end;
                if (end > x)
                    span(y, x, end);
                x = end;
            }
        }
    }
    return Area::Ready;
}

void UnidrvCairoRenderer::ApplyBrush(SURFOBJ* pso, const UnidrvBrushPixels& brush, BYTE rop3, BYTE low, BYTE high)
{
    // Reads mask rows at the clip rectangles' own coordinates. The source argument is 0 because
    // the code takes no source.
    const BYTE* mask = mask_.Pixels();
    for (const RECTL& r : clip_.GetRects()) {
        for (LONG y = r.top; y < r.bottom; ++y) {
            const BYTE* m = mask + static_cast<LONG_PTR>(y) * mask_.Stride();
            BYTE* row = Row(pso, y);
            for (LONG x = r.left; x < r.right; ++x) {
                if (m[x] < low || m[x] > high)
                    continue;
                BYTE* p = row + static_cast<LONG_PTR>(x) * 3;
                WritePixel(p, UnidrvRop3::Apply(rop3, brush.At(x, y), 0, ReadPixel(p)));
            }
        }
    }
}

BOOL UnidrvCairoRenderer::BitBlt(SURFOBJ* psoTrg, SURFOBJ* psoSrc, SURFOBJ* psoMask, CLIPOBJ* pco, XLATEOBJ* pxlo,
                                 RECTL* prclTrg, POINTL* pptlSrc, POINTL* pptlMask, BRUSHOBJ* pbo, POINTL* pptlBrush,
                                 ROP4 rop4)
{
    // An undrawable target fails before anything else. A missing rectangle is an empty drawing and
    // succeeds.
    if (!IsDrawable(psoTrg))
        return FALSE;
    if (!prclTrg)
        return TRUE;
    // The low byte is the foreground ternary code and the next byte the background one: 0xCCCC is
    // SRCCOPY in both.
    const BYTE fore = static_cast<BYTE>(rop4 & 0xFF);
    const BYTE back = static_cast<BYTE>((rop4 >> 8) & 0xFF);
    // A mask matters only when the two codes differ. With equal codes every pixel takes the
    // foreground code and no mask is read.
    const bool masked = fore != back && psoMask;
    const bool readsSource = UnidrvRop3::ReadsSource(fore) || (masked && UnidrvRop3::ReadsSource(back));
    const bool readsPattern = UnidrvRop3::ReadsPattern(fore) || (masked && UnidrvRop3::ReadsPattern(back));
    // The rectangle may arrive inverted; every later step uses the ordered one.
    const RECTL target = Ordered(*prclTrg);
    // A solid fill keeps the pixel writer's path (translucent brushes too).
    if (!readsSource && !masked && !(readsPattern && HasPattern(pbo)))
        return FillArea(psoTrg, pco, target, MakeWriter(UnidrvRasterOp::FromRop4(rop4), pbo));

    // Init fails when a pattern is needed but the brush cannot give one. Nothing is drawn, yet the
    // call succeeds.
    UnidrvBrushPixels brush;
    if (readsPattern && !brush.Init(pbo, pptlBrush))
        return TRUE;  // no colour to draw with
    UnidrvSourcePixels source, mask;
    SurfaceCopy copy;
    if (readsSource) {
        // A code that reads a source but lacks a source or a source point draws nothing and
        // succeeds.
        if (!psoSrc || !pptlSrc)
            return TRUE;
        // The snapshot is taken before Init, so the source never reads pixels this call writes.
        if (!copy.Take(&psoSrc, psoTrg) || !source.Init(psoSrc, pxlo))
            return FALSE;
    }
    // A mask is accepted only at 1 bit a pixel and with its point. Anything else fails the call.
    if (masked && (!pptlMask || !mask.Init(psoMask, nullptr) || mask.Bits() != 1))
        return FALSE;
    // Offsets from a target pixel to its source pixel, so that pptlSrc meets the target's top
    // left. For example, target.left 10 with pptlSrc->x 0 gives sdx -10.
    const LONG sdx = readsSource ? pptlSrc->x - target.left : 0;
    const LONG sdy = readsSource ? pptlSrc->y - target.top : 0;
    const LONG mdx = masked ? pptlMask->x - target.left : 0;
    const LONG mdy = masked ? pptlMask->y - target.top : 0;
    // Rows are copied directly only for plain SRCCOPY, unmasked, from a source that IsPlainBgr
    // accepts. Everything else goes pixel by pixel.
    const bool copyRows = readsSource && !masked && fore == kSrcCopy && source.IsPlainBgr();
    Area area = ForEachSpan(psoTrg, pco, target, [&](LONG y, LONG left, LONG right) {
        BYTE* row = Row(psoTrg, y);
        const LONG sy = y + sdy;
        if (copyRows) {
            // The source's rows as they are: only its part inside the surface.
            if (sy < 0 || sy >= source.Height())
                return;
            // Cuts the span to the source's columns. With sdx -10 and a source 20 wide, only
            // target columns 10..30 are copied.
            const LONG from = std::max(left, -sdx), to = std::min(right, source.Width() - sdx);
            if (from < to)
                memcpy(row + static_cast<LONG_PTR>(from) * 3, source.Row(sy) + static_cast<LONG_PTR>(from + sdx) * 3,
                       static_cast<size_t>(to - from) * 3);
            return;
        }
        for (LONG x = left; x < right; ++x) {
            BYTE code = fore;
            if (masked) {
                const LONG mx = x + mdx, my = y + mdy;
                // A set mask bit selects the foreground code. A clear bit, or a mask pixel outside
                // the mask, selects the background code.
                code = mask.Contains(mx, my) && mask.Raw(mx, my) ? fore : back;
            }
            ULONG s = 0;
            if (UnidrvRop3::ReadsSource(code)) {
                // A source pixel outside the source surface leaves the target pixel as it is,
                // whatever the code.
                if (!source.Contains(x + sdx, sy))
                    continue;
                s = source.At(x + sdx, sy);
            }
            // Only a code that reads a pattern calls brush.At; for the others the pattern value is
            // 0.
            const ULONG p = UnidrvRop3::ReadsPattern(code) ? brush.At(x, y) : 0;
            BYTE* pixel = row + static_cast<LONG_PTR>(x) * 3;
            WritePixel(pixel, UnidrvRop3::Apply(code, p, s, ReadPixel(pixel)));
        }
    });
    // Missed, a drawing wholly outside the clip, still succeeds.
    return area != Area::Failed;
}

BOOL UnidrvCairoRenderer::CopyBits(SURFOBJ* psoDest, SURFOBJ* psoSrc, CLIPOBJ* pco, XLATEOBJ* pxlo, RECTL* prclDest,
                                   POINTL* pptlSrc)
{
    // BitBlt with SRCCOPY in both codes, no mask and no brush.
    return BitBlt(psoDest, psoSrc, nullptr, pco, pxlo, prclDest, pptlSrc, nullptr, nullptr, nullptr, 0xCCCC);
}

BOOL UnidrvCairoRenderer::Paint(SURFOBJ* pso, CLIPOBJ* pco, BRUSHOBJ* pbo, POINTL* pptlBrushOrg, MIX mix)
{
    if (!IsDrawable(pso))
        return FALSE;
    // Paint covers whatever its clip lets through, so its reach is the whole band.
    const RECTL band{0, 0, pso->sizlBitmap.cx, pso->sizlBitmap.cy};
    // The MIX's low byte is a ROP2; FromRop2 turns it into the ternary code over pattern and
    // destination.
    const BYTE rop3 = UnidrvRop3::FromRop2(mix & 0xFF);
    // A code that ignores the brush, or any brush that is not a realised pattern, fills through
    // the pixel writer with the MIX.
    if (!UnidrvRop3::ReadsPattern(rop3) || !HasPattern(pbo))
        return FillArea(pso, pco, band, MakeWriter(UnidrvRasterOp::FromMix(mix), pbo));
    RECTL everything = band;
    // The same code in both bytes keeps BitBlt from using a mask.
    return BitBlt(pso, nullptr, nullptr, pco, nullptr, &everything, nullptr, nullptr, pbo, pptlBrushOrg,
                  rop3 | (rop3 << 8));
}

BOOL UnidrvCairoRenderer::Stretch(SURFOBJ* psoDest, SURFOBJ* psoSrc, CLIPOBJ* pco, XLATEOBJ* pxlo, const RECTL& dest,
                                  const RECTL& src, ULONG iMode, BRUSHOBJ* pbo, const POINTL* brushOrigin, ROP4 rop4,
                                  bool transparent, ULONG key)
{
    if (!IsDrawable(psoDest))
        return FALSE;
    const BYTE code = static_cast<BYTE>(rop4 & 0xFF);
    UnidrvBrushPixels brush;
    // Only the foreground code is used, so a stretch never has a mask.
    if (UnidrvRop3::ReadsPattern(code) && !brush.Init(pbo, brushOrigin))
        return TRUE;
    const bool readsSource = UnidrvRop3::ReadsSource(code);
    UnidrvSourcePixels source;
    SurfaceCopy copy;
    if (readsSource) {
        if (!psoSrc)
            return TRUE;
        if (!copy.Take(&psoSrc, psoDest) || !source.Init(psoSrc, pxlo))
            return FALSE;
    }
    const RECTL d = Ordered(dest), s = Ordered(src);
    const LONGLONG dw = static_cast<LONGLONG>(d.right) - d.left, dh = static_cast<LONGLONG>(d.bottom) - d.top;
    const LONGLONG sw = static_cast<LONGLONG>(s.right) - s.left, sh = static_cast<LONGLONG>(s.bottom) - s.top;
    // An empty rectangle draws nothing. A destination wider or taller than a LONG can hold is left
    // alone, because StretchSteps takes LONG counts.
    if (dw <= 0 || dh <= 0 || (readsSource && (sw <= 0 || sh <= 0)) || dw > 0x7FFFFFFF || dh > 0x7FFFFFFF)
        return TRUE;
    // Mirrors when exactly one of the rectangles is inverted; two inverted rectangles cancel out.
    const bool flipX = (dest.left > dest.right) != (src.left > src.right);
    const bool flipY = (dest.top > dest.bottom) != (src.top > src.bottom);
    // The steps of the visible part only: the band cut to the destination.
    const RECTL visible{std::max<LONG>(d.left, 0), std::max<LONG>(d.top, 0), std::min(d.right, psoDest->sizlBitmap.cx),
                        std::min(d.bottom, psoDest->sizlBitmap.cy)};
    if (visible.left >= visible.right || visible.top >= visible.bottom)
        return TRUE;
    std::vector<StretchStep> columns, rows;
    // Steps are needed only to sample a source; a code that reads only the brush never looks at
    // columns or rows.
    if (readsSource) {
        columns = StretchSteps(d.left, static_cast<LONG>(dw), visible.left, visible.right - visible.left, s.left,
                               static_cast<LONG>(sw), flipX);
        rows = StretchSteps(d.top, static_cast<LONG>(dh), visible.top, visible.bottom - visible.top, s.top,
                            static_cast<LONG>(sh), flipY);
    }
    // Only BLACKONWHITE, WHITEONBLACK and HALFTONE combine the source pixels a destination pixel
    // covers, and TransparentBlt never does. Every other mode takes the nearest pixel.
    const bool combine = !transparent && iMode != COLORONCOLOR &&
                         (iMode == BLACKONWHITE || iMode == WHITEONBLACK || iMode == HALFTONE);
    // The source colour of a destination pixel; false when it has none.
    auto sample = [&](LONG x, LONG y, ULONG* colour) {
        const StretchStep& cx = columns[static_cast<size_t>(x - visible.left)];
        const StretchStep& cy = rows[static_cast<size_t>(y - visible.top)];
        // A cover of exactly one source pixel, as when enlarging, uses the nearest pixel even in a
        // combining mode.
        if (!combine || (cx.last - cx.first == 1 && cy.last - cy.first == 1)) {
            if (!source.Contains(cx.nearest, cy.nearest))
                return false;
            const ULONG raw = source.Raw(cx.nearest, cy.nearest);
            // The key is compared with the raw value, before the XLATEOBJ translates it.
            if (transparent && raw == key)
                return false;
            *colour = source.Translate(raw);
            return true;
        }
        // BLACKONWHITE starts from 0xFFFFFF and ands, so one black pixel makes the result black.
        // WHITEONBLACK starts from 0 and ors.
        ULONG all = iMode == BLACKONWHITE ? 0xFFFFFF : 0;
        ULONGLONG sums[3] = {0, 0, 0};
        ULONGLONG count = 0;
        // The covered run is cut to the source surface. If none of it lies inside, count stays 0
        // and the destination pixel is left alone.
        for (LONG sy = std::max<LONG>(cy.first, 0); sy < std::min(cy.last, source.Height()); ++sy) {
            for (LONG sx = std::max<LONG>(cx.first, 0); sx < std::min(cx.last, source.Width()); ++sx) {
                const ULONG c = source.At(sx, sy);
                all = iMode == BLACKONWHITE ? all & c : all | c;
                sums[0] += c & 0xFF, sums[1] += (c >> 8) & 0xFF, sums[2] += (c >> 16) & 0xFF;
                ++count;
            }
        }
        if (count == 0)
            return false;
        // HALFTONE replaces the and/or result with each channel's rounded mean: channel values 10
        // and 13 give (23 + 1) / 2 = 12.
        if (iMode == HALFTONE) {
            all = 0;
            for (int i = 0; i < 3; ++i)
                all |= static_cast<ULONG>((sums[i] + count / 2) / count) << (8 * i);
        }
        *colour = all;
        return true;
    };
    Area area = ForEachSpan(psoDest, pco, visible, [&](LONG y, LONG left, LONG right) {
        BYTE* row = Row(psoDest, y);
        for (LONG x = left; x < right; ++x) {
            ULONG sc = 0;
            if (readsSource && !sample(x, y, &sc))
                continue;
            const ULONG p = UnidrvRop3::ReadsPattern(code) ? brush.At(x, y) : 0;
            BYTE* pixel = row + static_cast<LONG_PTR>(x) * 3;
            // SRCCOPY writes the sample directly; other codes combine brush, sample and the
            // current pixel.
            WritePixel(pixel, code == kSrcCopy ? sc : UnidrvRop3::Apply(code, p, sc, ReadPixel(pixel)));
        }
    });
    return area != Area::Failed;
}

BOOL UnidrvCairoRenderer::StretchBlt(SURFOBJ* psoDest, SURFOBJ* psoSrc, SURFOBJ* psoMask, CLIPOBJ* pco,
                                     XLATEOBJ* pxlo, COLORADJUSTMENT* pca, POINTL* pptlHTOrg, RECTL* prclDest,
                                     RECTL* prclSrc, POINTL* pptlMask, ULONG iMode)
{
    if (!IsDrawable(psoDest))
        return FALSE;
    if (!prclDest || !prclSrc)
        return TRUE;
    // Stretch with SRCCOPY and no brush.
    return Stretch(psoDest, psoSrc, pco, pxlo, *prclDest, *prclSrc, iMode, nullptr, nullptr, 0xCCCC, false, 0);
}

BOOL UnidrvCairoRenderer::StretchBltROP(SURFOBJ* psoDest, SURFOBJ* psoSrc, SURFOBJ* psoMask, CLIPOBJ* pco,
                                        XLATEOBJ* pxlo, COLORADJUSTMENT* pca, POINTL* pptlHTOrg, RECTL* prclDest,
                                        RECTL* prclSrc, POINTL* pptlMask, ULONG iMode, BRUSHOBJ* pbo, ROP4 rop4)
{
    if (!IsDrawable(psoDest))
        return FALSE;
    if (!prclDest || !prclSrc)
        return TRUE;
    // The ROP4 and the brush go on to Stretch, with pptlHTOrg as the brush origin.
    return Stretch(psoDest, psoSrc, pco, pxlo, *prclDest, *prclSrc, iMode, pbo, pptlHTOrg, rop4, false, 0);
}

BOOL UnidrvCairoRenderer::TransparentBlt(SURFOBJ* psoDst, SURFOBJ* psoSrc, CLIPOBJ* pco, XLATEOBJ* pxlo,
                                         RECTL* prclDst, RECTL* prclSrc, ULONG iTransColor, ULONG ulReserved)
{
    if (!IsDrawable(psoDst))
        return FALSE;
    if (!prclDst || !prclSrc)
        return TRUE;
    // Always samples the nearest source pixel, never a combination of several.
    return Stretch(psoDst, psoSrc, pco, pxlo, *prclDst, *prclSrc, COLORONCOLOR, nullptr, nullptr, 0xCCCC, true,
                   iTransColor);
}

BOOL UnidrvCairoRenderer::PlgBlt(SURFOBJ* psoTrg, SURFOBJ* psoSrc, SURFOBJ* psoMsk, CLIPOBJ* pco, XLATEOBJ* pxlo,
                                 COLORADJUSTMENT* pca, POINTL* pptlBrushOrg, POINTFIX* pptfx, RECTL* prcl,
                                 POINTL* pptl, ULONG iMode)
{
    if (!IsDrawable(psoTrg))
        return FALSE;
    // A missing source, parallelogram or source rectangle draws nothing and succeeds.
    if (!psoSrc || !pptfx || !prcl)
        return TRUE;
    UnidrvSourcePixels source, mask;
    SurfaceCopy copy;
    if (!copy.Take(&psoSrc, psoTrg) || !source.Init(psoSrc, pxlo))
        return FALSE;
    // A mask other than 1 bit a pixel fails the call.
    if (psoMsk && (!mask.Init(psoMsk, nullptr) || mask.Bits() != 1))
        return FALSE;
    const RECTL s = Ordered(*prcl);
    const LONGLONG sw = static_cast<LONGLONG>(s.right) - s.left, sh = static_cast<LONGLONG>(s.bottom) - s.top;
    // The corners in FIX; the destination pixel (x, y) has its centre at
    // (16 x + 8, 16 y + 8).
    const __int128 ax = static_cast<LONGLONG>(pptfx[1].x) - pptfx[0].x, ay = static_cast<LONGLONG>(pptfx[1].y) - pptfx[0].y;
    // A is the edge from the top left corner to the top right one, B the edge to the bottom left.
    // 128-bit arithmetic keeps the products exact for any FIX values.
    const __int128 bx = static_cast<LONGLONG>(pptfx[2].x) - pptfx[0].x, by = static_cast<LONGLONG>(pptfx[2].y) - pptfx[0].y;
    // det is the cross product of A and B. At zero the parallelogram is flat and nothing is drawn.
    __int128 det = ax * by - ay * bx;
    if (sw <= 0 || sh <= 0 || det == 0)
        return TRUE;
    // A positive det lets one test, 0 <= u, v < det, find the inside whichever way the corners
    // turn.
    const int sign = det < 0 ? -1 : 1;
    det *= sign;
    LONGLONG minX = pptfx[0].x, maxX = minX, minY = pptfx[0].y, maxY = minY;
    // The fourth corner is top right plus bottom left minus top left; the box of all four corners
    // is the reach.
    const LONGLONG xs[3] = {pptfx[1].x, pptfx[2].x, static_cast<LONGLONG>(pptfx[1].x) + pptfx[2].x - pptfx[0].x};
    const LONGLONG ys[3] = {pptfx[1].y, pptfx[2].y, static_cast<LONGLONG>(pptfx[1].y) + pptfx[2].y - pptfx[0].y};
    for (int i = 0; i < 3; ++i) {
        minX = std::min(minX, xs[i]), maxX = std::max(maxX, xs[i]);
        minY = std::min(minY, ys[i]), maxY = std::max(maxY, ys[i]);
    }
    auto clamp = [](LONGLONG v) { return static_cast<LONG>(std::max<LONGLONG>(-0x7FFFFFFF, std::min<LONGLONG>(0x7FFFFFFF, v))); };
    // Turns FIX into pixels, rounding down on the low side and up on the high side: FIX 40..72
    // becomes pixels 2..5. clamp keeps the results within LONG.
    const RECTL reach{clamp(minX >> 4), clamp(minY >> 4), clamp((maxX + 15) >> 4), clamp((maxY + 15) >> 4)};
    Area area = ForEachSpan(psoTrg, pco, reach, [&](LONG y, LONG left, LONG right) {
        BYTE* row = Row(psoTrg, y);
        // The centre's row offset from the top left corner in FIX: row 2 with a corner at y 0
        // gives 40.
        const __int128 dy = static_cast<__int128>(16) * y + 8 - pptfx[0].y;
        for (LONG x = left; x < right; ++x) {
            const __int128 dx = static_cast<__int128>(16) * x + 8 - pptfx[0].x;
            // The centre as u A + v B: u det and v det by Cramer's rule.
            const __int128 u = sign * (dx * by - dy * bx);
            const __int128 v = sign * (ax * dy - ay * dx);
            // The half-open test keeps a centre that lies exactly on the far edges outside.
            if (u < 0 || v < 0 || u >= det || v >= det)
                continue;
            // The fraction u / det of the source width picks the column: u at half of det in a
            // 10-wide source gives column 5.
            const LONG i = static_cast<LONG>(u * sw / det), j = static_cast<LONG>(v * sh / det);
            const LONG sx = s.left + i, sy = s.top + j;
            if (!source.Contains(sx, sy))
                continue;
            if (psoMsk) {
                // The mask is read at the same offset within the source rectangle, counted from
                // pptl, or from (0, 0) without it.
                const LONG mx = (pptl ? pptl->x : 0) + i, my = (pptl ? pptl->y : 0) + j;
                if (!mask.Contains(mx, my) || !mask.Raw(mx, my))
                    continue;
            }
            // No raster operation here: the translated source pixel replaces the target pixel.
            WritePixel(row + static_cast<LONG_PTR>(x) * 3, source.At(sx, sy));
        }
    });
    return area != Area::Failed;
}

BOOL UnidrvCairoRenderer::AlphaBlend(SURFOBJ* psoDest, SURFOBJ* psoSrc, CLIPOBJ* pco, XLATEOBJ* pxlo,
                                     RECTL* prclDest, RECTL* prclSrc, BLENDOBJ* pBlendObj)
{
    if (!IsDrawable(psoDest))
        return FALSE;
    // Unlike the other calls, a missing rectangle or blend object fails the call.
    if (!prclDest || !prclSrc || !pBlendObj)
        return FALSE;
    // The engine blends one clip rectangle at a time (a driver's copy of
    // DC_RECT); a path clip keeps what lies outside the path as it was.
    Area area = ReadClip(psoDest, pco, Ordered(*prclDest));
    if (area != Area::Ready)
        return area == Area::Missed;
    std::vector<RECTL> rects = clip_.GetRects();
    const bool path = clip_.HasPath();
    if (path && !MaskClipPath(psoDest))
        return FALSE;
    std::vector<BYTE> before;
    // With a path clip, the box's pixels are saved, packed row after row, so that pixels the
    // engine blends outside the path can be put back.
    if (path) {
        const RECTL& box = clip_.GetBox();
        before.resize(static_cast<size_t>(box.right - box.left) * 3 * static_cast<size_t>(box.bottom - box.top));
        for (LONG y = box.top; y < box.bottom; ++y)
            memcpy(&before[static_cast<size_t>(y - box.top) * (box.right - box.left) * 3],
                   Row(psoDest, y) + static_cast<LONG_PTR>(box.left) * 3, static_cast<size_t>(box.right - box.left) * 3);
    }
    BOOL result = TRUE;
    for (const RECTL& r : rects) {
        // Each clip rectangle becomes a clip object of its own, and the destination and source
        // rectangles are passed as fresh copies for each one.
        CLIPOBJ one{};
        one.rclBounds = r;
        one.iDComplexity = DC_RECT;
        one.iFComplexity = FC_RECT;
        one.iMode = TC_RECTANGLES;
        RECTL d = *prclDest, s = *prclSrc;
        // One failing rectangle makes the answer FALSE, but the rest are still blended.
        if (!EngAlphaBlend(psoDest, psoSrc, &one, pxlo, &d, &s, pBlendObj))
            result = FALSE;
    }
    if (path) {
        const RECTL& box = clip_.GetBox();
        const BYTE* mask = mask_.Pixels();
        for (LONG y = box.top; y < box.bottom; ++y) {
            const BYTE* m = mask + static_cast<LONG_PTR>(y) * mask_.Stride();
            // Pixels of the box whose mask byte is 0, outside the path, get their saved bytes
            // back.
            for (LONG x = box.left; x < box.right; ++x)
                if (!m[x])
                    memcpy(Row(psoDest, y) + static_cast<LONG_PTR>(x) * 3,
                           &before[(static_cast<size_t>(y - box.top) * (box.right - box.left) + (x - box.left)) * 3], 3);
        }
    }
    return result;
}
