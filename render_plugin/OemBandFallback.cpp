/*
 * Places the pixels Unidrv rendered into a 24-bit band on the PDF page as images. A rectangle is
 * cut to the surface, and its rows are copied into a packed top-down buffer. That buffer is
 * described by a SURFOBJ of its own, which is handed to WriteRgbPixelsToPdf or WriteSurfaceToPdf.
 * OemCutToBand also gives the drawing hooks one shared way to trim a rectangle to the band and the
 * clip bounds.
 */
#include "render_plugin/OemBandFallback.h"

#include <cstring>

#include "foundation/LArray.h"
#include "render_plugin/OemSurfaceImage.h"

namespace {

// The band's pixels of rect (cut to the surface) as a top-down 24-bit
// record of rows of 3 x width bytes, described by record; false when the
// rectangle is empty, the surface not 24-bit or the memory not there.
bool CopyBandRect(const SURFOBJ* pso, RECTL& rect, LArray<unsigned char>& bytes, SURFOBJ& record)
{
    // rect is cut in place, so callers place the image at the trimmed rectangle rather than the
    // one they asked for.
    if (!pso || !pso->pvScan0 || pso->iBitmapFormat != BMF_24BPP || !OemCutToBand(pso, nullptr, rect))
        return false;
    const uint64_t width = uint64_t(rect.right - rect.left);
    const uint64_t height = uint64_t(rect.bottom - rect.top);
    const uint64_t rowBytes = width * 3;
    // Keeps cjBits and lDelta within their types: a 10,000 x 100,000 rectangle needs 30,000 x
    // 100,000 = 3,000,000,000 bytes and is refused.
    if (rowBytes * height > 0x7FFFFFFFu)
        return false;
    bytes.ResizeDiscard(rowBytes * height);
    // A resize that could not allocate leaves fewer bytes, and then nothing is placed.
    if (bytes.GetCount() != rowBytes * height)
        return false;
    const unsigned char* scan0 = static_cast<const unsigned char*>(pso->pvScan0);
    for (uint64_t r = 0; r < height; ++r) {
        // lDelta is signed (negative for bottom-up surfaces), so each row's offset is computed in
        // signed 64 bits.
        const unsigned char* from = scan0 + (int64_t(rect.top) + int64_t(r)) * pso->lDelta + int64_t(rect.left) * 3;
        memcpy(bytes.GetData() + r * rowBytes, from, rowBytes);
    }
    // Zeroed first, so the fields not set below carry nothing from an earlier use.
    record = SURFOBJ{};
    record.sizlBitmap.cx = LONG(width);
    record.sizlBitmap.cy = LONG(height);
    record.cjBits = ULONG(rowBytes * height);
    record.pvBits = bytes.GetData();
    record.pvScan0 = bytes.GetData();
    record.lDelta = LONG(rowBytes);
    record.iBitmapFormat = BMF_24BPP;
    record.fjBitmap = BMF_TOPDOWN;
    return true;
}

}  // namespace

bool OemCutToBand(const SURFOBJ* pso, const CLIPOBJ* pco, RECTL& rect)
{
    if (!pso)
        return false;
    // Clamped to the surface: {-5, 10, 400, 90} on a surface 300 wide becomes {0, 10, 300, 90}.
    if (rect.left < 0)
        rect.left = 0;
    if (rect.top < 0)
        rect.top = 0;
    if (rect.right > pso->sizlBitmap.cx)
        rect.right = pso->sizlBitmap.cx;
    if (rect.bottom > pso->sizlBitmap.cy)
        rect.bottom = pso->sizlBitmap.cy;
    if (pco) {
        const RECTL& b = pco->rclBounds;
        if (rect.left < b.left)
            rect.left = b.left;
        if (rect.top < b.top)
            rect.top = b.top;
        if (rect.right > b.right)
            rect.right = b.right;
        if (rect.bottom > b.bottom)
            rect.bottom = b.bottom;
    }
    // An empty or inverted result, such as clip bounds lying wholly outside the surface, gives
    // false.
    return rect.left < rect.right && rect.top < rect.bottom;
}

BOOL CopySurfaceRectToPdf(SURFOBJ* pso, const RECTL* rect, LONG bandTop)
{
    // Every path returns TRUE, whether or not an image was placed.
    if (!rect)
        return TRUE;
    // The cut copy, not *rect, goes on to the writer, so placement uses the trimmed rectangle.
    RECTL cut = *rect;
    LArray<unsigned char> bytes;
    SURFOBJ record;
    if (CopyBandRect(pso, cut, bytes, record))
        WriteRgbPixelsToPdf(&record, &cut, bandTop, true);
    return TRUE;
}

void CopySurfaceRectAsImage(SURFOBJ* pso, const RECTL* rect, LONG bandTop)
{
    if (!rect)
        return;
    RECTL cut = *rect;
    LArray<unsigned char> bytes;
    SURFOBJ record;
    if (CopyBandRect(pso, cut, bytes, record))
        WriteSurfaceToPdf(&record, &cut, bandTop);
}
