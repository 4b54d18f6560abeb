// The cairo band renderer: clips, the application of masks to the band, and
// the fills of rectangles and regions.
#include "host/unidrv/UnidrvCairoRenderer.h"

#include <cairo.h>

#include <algorithm>
#include <cstring>

#include "winplat/engine.h"

namespace {

// The value that BRUSHOBJ_ulGetBrushColor and iSolidColor hold when a brush has no solid colour;
// MakeWriter checks it against both.
constexpr ULONG kNoSolidColour = 0xFFFFFFFFu;

// The start of row y. lDelta may be negative, so the product is kept signed.
BYTE* Row(SURFOBJ* pso, LONG y) { return static_cast<BYTE*>(pso->pvScan0) + static_cast<LONG_PTR>(y) * pso->lDelta; }

}  // namespace

bool UnidrvCairoRenderer::IsDrawable(const SURFOBJ* pso)
{
    // The row step, whatever its sign, must hold three bytes a pixel: cx 10 needs |lDelta| >= 30.
    // The absolute value is taken in LONGLONG, so the most negative LONG cannot overflow.
    return pso && pso->iBitmapFormat == BMF_24BPP && pso->pvScan0 && pso->sizlBitmap.cx > 0 &&
           pso->sizlBitmap.cy > 0 &&
           (pso->lDelta < 0 ? -static_cast<LONGLONG>(pso->lDelta) : pso->lDelta) >=
               static_cast<LONGLONG>(pso->sizlBitmap.cx) * 3;
}

UnidrvPixelWriter UnidrvCairoRenderer::MakeWriter(UnidrvRasterOp op, BRUSHOBJ* pbo)
{
    // An operation that never reads the pen, such as R2_BLACK, gets colour 0 and needs no brush at
    // all.
    if (!op.ReadsPen())
        return UnidrvPixelWriter(op, 0);
    if (!pbo)
        return UnidrvPixelWriter();
    // The logical colour's top byte is a translucent brush's transparency.
    ULONG rgb = BRUSHOBJ_ulGetBrushColor(pbo);
    // Opacity is 255 minus the top byte, so a top byte of 0x40 gives 191. A brush with no logical
    // colour counts as opaque.
    const BYTE opacity = rgb == kNoSolidColour ? 255 : static_cast<BYTE>(255 - (rgb >> 24));
    // The device's colour index (PAL_BGR); a brush that has none may still
    // carry a logical RGB colour.
    if (pbo->iSolidColor != kNoSolidColour)
        return UnidrvPixelWriter(op, pbo->iSolidColor, opacity);
    if (rgb == kNoSolidColour)
        return UnidrvPixelWriter();
    // Swaps the low and third bytes of the logical colour to get the PAL_BGR index. For example,
    // 0x563412 (red 0x12) becomes 0x123456. The top byte travels as opacity instead.
    return UnidrvPixelWriter(op, ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF), opacity);
}

void UnidrvCairoRenderer::SetDeviceInfo(const GDIINFO& gdiInfo)
{
    // Only the x and y style steps and their denominator are kept from GDIINFO.
    thin_.SetStyleSteps(gdiInfo.xStyleStep, gdiInfo.yStyleStep, gdiInfo.denStyleStep);
}

void UnidrvCairoRenderer::EraseBand(SURFOBJ* band)
{
    // 0xFF in every byte from pvBits, padding included, is white in all channels. A band without
    // bits is left alone.
    if (band && band->pvBits)
        memset(band->pvBits, 0xFF, band->cjBits);
}

UnidrvCairoRenderer::Area UnidrvCairoRenderer::ReadClip(SURFOBJ* pso, CLIPOBJ* pco, const RECTL& reach)
{
    bool failed = false;
    // Read fills clip_ with the rectangles, and for a complex clip also the path, that the
    // following steps use. failed tells a path that could not be had apart from a clip that leaves
    // nothing.
    if (clip_.Read(pco, pso->sizlBitmap.cx, pso->sizlBitmap.cy, reach, true, &failed))
        return Area::Ready;
    // Missed is not an error: FillArea, for one, answers TRUE for it.
    return failed ? Area::Failed : Area::Missed;
}

UnidrvCairoRenderer::Area UnidrvCairoRenderer::BeginDrawing(SURFOBJ* pso, CLIPOBJ* pco, const RECTL& reach,
                                                            cairo_t** cr)
{
    // The clip is read first so that the cleared part of the mask is the clip's box, the most the
    // drawing may change.
    Area area = ReadClip(pso, pco, reach);
    if (area != Area::Ready)
        return area;
    *cr = mask_.Begin(pso->sizlBitmap.cx, pso->sizlBitmap.cy, clip_.GetBox());
    // A null context from Begin means the A8 surface or its context could not be created.
    return *cr ? Area::Ready : Area::Failed;
}

bool UnidrvCairoRenderer::EndDrawing(cairo_t* cr)
{
    // Without a path, Apply cuts the drawing by the rectangles alone, so the mask stays as drawn.
    if (clip_.HasPath()) {
        // The mask is kept inside the clip path, by the rule a fill of the
        // path follows, and cleared elsewhere in the box.
        BYTE* pixels = mask_.Pixels();
        const LONG stride = mask_.Stride();
        const RECTL& box = clip_.GetBox();
        // row and at mark the first pixel not yet cleared. The walk expects the spans in row
        // order, left to right within a row.
        LONG row = box.top, at = box.left;
        auto clear = [&](LONG to) {
            if (at < to)
                memset(pixels + static_cast<LONG_PTR>(row) * stride + at, 0, static_cast<size_t>(to - at));
        };
        spans_.Start(clip_.GetPath(), true);
        spans_.ForEachSpan(box, [&](LONG y, LONG left, LONG right) {
            // Clears the rest of the last span's row, then every row before y that had no span.
            for (; row < y; ++row, at = box.left)
                clear(box.right);
            // Clears the gap before this span. For example, spans 3..5 and 8..10 in a box 0..12
            // clear 0..3 here, then 5..8; 10..12 is cleared by the next row's or the final loop.
            clear(left);
            at = right;
        });
        // Finishes the last span's row and every row below it.
        for (; row < box.bottom; ++row, at = box.left)
            clear(box.right);
        // The bytes were written directly, so cairo is told about them before End flushes the
        // surface.
        mask_.Touched(box);
    }
    return mask_.End();
}

bool UnidrvCairoRenderer::MaskClipPath(SURFOBJ* pso)
{
    // Begin clears the box, so only the path's inside, set below, is nonzero.
    cairo_t* cr = mask_.Begin(pso->sizlBitmap.cx, pso->sizlBitmap.cy, clip_.GetBox());
    if (!cr)
        return false;
    BYTE* pixels = mask_.Pixels();
    const LONG stride = mask_.Stride();
    spans_.Start(clip_.GetPath(), true);
    spans_.ForEachSpan(clip_.GetBox(), [&](LONG y, LONG left, LONG right) {
        // Each span inside the path gets full coverage, 255; the rest of the box stays 0.
        memset(pixels + static_cast<LONG_PTR>(y) * stride + left, 255, static_cast<size_t>(right - left));
    });
    mask_.Touched(clip_.GetBox());
    return mask_.End();
}

void UnidrvCairoRenderer::Apply(SURFOBJ* pso, const UnidrvPixelWriter& writer, BYTE low, BYTE high)
{
    // A writer that changes nothing skips the mask and the rows altogether.
    if (writer.WritesNothing())
        return;
    const BYTE* mask = mask_.Pixels();
    const LONG stride = mask_.Stride();
    // Only the clip's rectangles are visited, so mask bytes beside the box that a drawing touched
    // are never read.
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
    // A clip of rectangles alone needs no mask: each rectangle row is written as one span.
    if (!clip_.HasPath()) {
        for (const RECTL& r : clip_.GetRects()) {
            for (LONG y = r.top; y < r.bottom; ++y)
                writer.WriteSpan(Row(pso, y), r.left, r.right);
        }
        return TRUE;
    }
    // The path becomes a 255 mask over the box. Apply then writes levels 1..255, which is exactly
    // the pixels inside the path.
    if (!MaskClipPath(pso))
        return FALSE;
    Apply(pso, writer, 1, 255);
    return TRUE;
}
