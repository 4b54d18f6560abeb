// AlphaBlend between DCs: a memory DC's bitmap blended onto another DC's.
#include <cstring>
#include <vector>

#include "alpha_blend_pixel.h"
#include "gdi_objects.h"
#include "winplat/errors.h"

using namespace winplat::gdi;

// Blends a rectangle of the bitmap selected into the source DC onto the destination DC's bitmap,
// scaling by nearest sampling. Only AC_SRC_OVER is accepted, and the source rectangle must lie
// wholly inside the source bitmap.
BOOL AlphaBlend(HDC dest, INT x, INT y, INT width, INT height, HDC source, INT sourceX, INT sourceY,
                INT sourceWidth, INT sourceHeight, BLENDFUNCTION blend)
{
    std::lock_guard<std::recursive_mutex> guard(TableLock());
    std::shared_ptr<DC> target = FindDC(dest);
    std::shared_ptr<DC> from = FindDC(source);
    std::shared_ptr<Bitmap> bits = from ? TargetBitmap(*from) : nullptr;
    // The sums are taken in long long, so sourceX + sourceWidth cannot overflow an INT before the
    // bounds check.
    if (!target || !bits || blend.BlendOp != AC_SRC_OVER || width < 0 || height < 0 || sourceWidth < 0 ||
        sourceHeight < 0 || sourceX < 0 || sourceY < 0 ||
        static_cast<long long>(sourceX) + sourceWidth > bits->width ||
        static_cast<long long>(sourceY) + sourceHeight > bits->height) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::shared_ptr<Bitmap> onto = TargetBitmap(*target);
    if (!onto || width == 0 || height == 0 || sourceWidth == 0 || sourceHeight == 0)
        return TRUE;  // a screen DC, or nothing to draw
    LoadDibPixels(*bits);
    LoadDibPixels(*onto);
    // A bitmap blended onto itself reads its pixels as they were.
    const std::vector<DWORD> sourcePixels = bits->pixels;
    const bool perPixel = (blend.AlphaFormat & AC_SRC_ALPHA) != 0;
    // The destination rectangle is clipped to the bitmap. Sampling below still measures from the
    // unclipped x and y, so clipping does not shift the source.
    const long long left = std::max<long long>(x, 0), top = std::max<long long>(y, 0);
    const long long right = std::min<long long>(static_cast<long long>(x) + width, onto->width);
    const long long bottom = std::min<long long>(static_cast<long long>(y) + height, onto->height);
    for (long long dy = top; dy < bottom; ++dy) {
        // The source pixel under the centre of the destination pixel.
        const long long sy = sourceY + (2 * (dy - y) + 1) * sourceHeight / (2 * static_cast<long long>(height));
        for (long long dx = left; dx < right; ++dx) {
            const long long sx = sourceX + (2 * (dx - x) + 1) * sourceWidth / (2 * static_cast<long long>(width));
            const DWORD s = sourcePixels[static_cast<size_t>(sy * bits->width + sx)];
            // Pixels are 0xAARRGGBB words split from the low byte up. Alpha comes from the top
            // byte only when per-pixel alpha is asked for; otherwise the source counts as opaque
            // 255.
            const winplat::BlendSource pixel{int(s & 0xFF), int(s >> 8 & 0xFF), int(s >> 16 & 0xFF),
                                             perPixel ? int(s >> 24) : 255};
            DWORD& d = onto->pixels[static_cast<size_t>(dy * onto->width + dx)];
            BYTE bytes[4] = {BYTE(d), BYTE(d >> 8), BYTE(d >> 16), BYTE(d >> 24)};
            winplat::BlendPixel(pixel, bytes, true, blend.SourceConstantAlpha, perPixel);
            // The four bytes that BlendPixel changed in place are packed back into the destination
            // word in the same low-to-high order.
            d = DWORD(bytes[0]) | DWORD(bytes[1]) << 8 | DWORD(bytes[2]) << 16 | DWORD(bytes[3]) << 24;
        }
    }
    StoreDibPixels(*onto);
    return TRUE;
}
