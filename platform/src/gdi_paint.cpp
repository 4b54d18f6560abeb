// Brushes, rectangles, block transfers, gradients and single pixels.
#include "gdi_paint.h"

#include <algorithm>

#include "winplat/errors.h"

namespace winplat {
namespace gdi {

// Each edge is clamped to the bitmap. For a bitmap 10 wide, left -3 and right 4 fill columns 0 to
// 3. When clipping leaves right at or below left, each row fills 0 pixels instead of a negative
// count.
void FillPixels(Bitmap& bitmap, LONG left, LONG top, LONG right, LONG bottom, DWORD pixel)
{
    left = std::max<LONG>(left, 0), top = std::max<LONG>(top, 0);
    right = std::min(right, bitmap.width), bottom = std::min(bottom, bitmap.height);
    for (LONG y = top; y < bottom; ++y)
        std::fill_n(bitmap.pixels.begin() + static_cast<std::ptrdiff_t>(y) * bitmap.width + left,
                    right > left ? right - left : 0, pixel);
}

}  // namespace gdi
}  // namespace winplat

using namespace winplat::gdi;

// The top byte of the COLORREF is dropped, so only the RGB part is kept.
HBRUSH CreateSolidBrush(COLORREF colour)
{
    auto brush = std::make_shared<Brush>();
    brush->colour = colour & 0xFFFFFF;
    return static_cast<HBRUSH>(Enter(brush));
}

// Rectangle coordinates are used directly as pixel positions; the DC's mapping mode is not
// applied. The call answers 1 even when nothing is drawn, as with a screen DC or a null brush.
INT FillRect(HDC dc, const RECT* rect, HBRUSH handle)
{
    std::lock_guard<std::recursive_mutex> guard(TableLock());
    std::shared_ptr<DC> object = FindDC(dc);
    auto brush = FindAs<Brush>(handle, Kind::Brush);
    if (!object || !brush || !rect) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (auto bitmap = TargetBitmap(*object); bitmap && !brush->null) {
        FillPixels(*bitmap, rect->left, rect->top, rect->right, rect->bottom, PixelOf(brush->colour));
        // Drawing changed the bitmap's pixel vector, so it is written back to a DIB section's
        // memory, where the application reads it.
        StoreDibPixels(*bitmap);
    }
    return 1;
}

namespace {

// The result of a raster operation on one pixel, or false for one not offered.
bool Apply(DWORD rop, DWORD source, DWORD dest, DWORD pattern, DWORD* out)
{
    // Each operation works on whole 0x00RRGGBB pixels, channel by channel.
    switch (rop) {
    case SRCCOPY: *out = source; break;
    case NOTSRCCOPY: *out = ~source; break;
    case SRCPAINT: *out = source | dest; break;
    case SRCAND: *out = source & dest; break;
    case SRCINVERT: *out = source ^ dest; break;
    case PATCOPY: *out = pattern; break;
    case DSTINVERT: *out = ~dest; break;
    case BLACKNESS: *out = 0; break;
    case WHITENESS: *out = 0xFFFFFF; break;
    default: return false;
    }
    *out &= 0xFFFFFF;
    return true;
}

// These four operations read no source pixel, so BitBlt accepts a null or unknown source DC for
// them.
bool NeedsSource(DWORD rop) { return rop != PATCOPY && rop != DSTINVERT && rop != BLACKNESS && rop != WHITENESS; }

}  // namespace

BOOL BitBlt(HDC dest, INT x, INT y, INT width, INT height, HDC source, INT sourceX, INT sourceY, DWORD rop)
{
    std::lock_guard<std::recursive_mutex> guard(TableLock());
    std::shared_ptr<DC> target = FindDC(dest);
    std::shared_ptr<DC> from = source ? FindDC(source) : nullptr;
    DWORD probe = 0;
    // Applying the operation once to zeros rejects an operation Apply does not offer before any
    // pixel is touched.
    if (!target || (NeedsSource(rop) && !from) || !Apply(rop, 0, 0, 0, &probe) || width < 0 || height < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // With no bitmap to draw into, the call succeeds without drawing.
    std::shared_ptr<Bitmap> to = TargetBitmap(*target);
    if (!to)
        return TRUE;
    // With no source bitmap, or for a source pixel outside it, the value read is 0, which is
    // black.
    std::shared_ptr<Bitmap> pixels = from ? TargetBitmap(*from) : nullptr;
    auto brush = FindAs<Brush>(target->brush, Kind::Brush);
    // PATCOPY paints the colour of the destination DC's selected brush, or black when that handle
    // is not a brush.
    const DWORD pattern = brush ? PixelOf(brush->colour) : 0;
    // Copy through a buffer: source and destination may be one bitmap.
    std::vector<DWORD> row(static_cast<size_t>(width));
    for (INT j = 0; j < height; ++j) {
        // The sums are taken in long long, so large coordinates plus an offset cannot overflow
        // INT.
        const long long ty = static_cast<long long>(y) + j, sy = static_cast<long long>(sourceY) + j;
        if (ty < 0 || ty >= to->height)
            continue;
        for (INT i = 0; i < width; ++i) {
            const long long sx = static_cast<long long>(sourceX) + i;
            DWORD value = 0;
            if (pixels && sy >= 0 && sy < pixels->height && sx >= 0 && sx < pixels->width)
                value = pixels->pixels[static_cast<size_t>(sy * pixels->width + sx)];
            row[static_cast<size_t>(i)] = value;
        }
        for (INT i = 0; i < width; ++i) {
            const long long tx = static_cast<long long>(x) + i;
            if (tx < 0 || tx >= to->width)
                continue;
            DWORD& d = to->pixels[static_cast<size_t>(ty * to->width + tx)];
            // d is both the destination input and the output, so the result overwrites the pixel
            // in place.
            Apply(rop, row[static_cast<size_t>(i)], d, pattern, &d);
        }
    }
    StoreDibPixels(*to);
    return TRUE;
}

namespace {

// TRIVERTEX channels run from 0 to 0xFF00, so dividing by 256 gives 0 to 255. For example, red
// 0xFF00 at weight 1 gives 255. Clamping keeps a rounding slip in range, and the +0.5 rounds to
// the nearest value.
DWORD Mix(const TRIVERTEX* v[3], double w0, double w1, double w2)
{
    auto channel = [&](COLOR16 TRIVERTEX::*field) {
        double value = (w0 * (v[0]->*field) + w1 * (v[1]->*field) + w2 * (v[2]->*field)) / 256.0;
        return static_cast<DWORD>(std::clamp(value, 0.0, 255.0) + 0.5);
    };
    return channel(&TRIVERTEX::Red) << 16 | channel(&TRIVERTEX::Green) << 8 | channel(&TRIVERTEX::Blue);
}

void FillTriangle(Bitmap& bitmap, const TRIVERTEX* v[3])
{
    const double x0 = v[0]->x, y0 = v[0]->y, x1 = v[1]->x, y1 = v[1]->y, x2 = v[2]->x, y2 = v[2]->y;
    // This is twice the signed area, and its sign follows the winding. Dividing each weight by it
    // makes every weight non-negative inside the triangle for either winding. Collinear vertices
    // give 0 and paint nothing.
    const double area = (x1 - x0) * (y2 - y0) - (x2 - x0) * (y1 - y0);
    if (area == 0)
        return;
    // The bounding box is clipped to the bitmap. The casts truncate, so 1 is added to the right
    // and bottom to include the pixel the farthest vertex lies in.
    LONG left = std::max<LONG>(0, static_cast<LONG>(std::min({x0, x1, x2})));
    LONG right = std::min<LONG>(bitmap.width, static_cast<LONG>(std::max({x0, x1, x2})) + 1);
    LONG top = std::max<LONG>(0, static_cast<LONG>(std::min({y0, y1, y2})));
    LONG bottom = std::min<LONG>(bitmap.height, static_cast<LONG>(std::max({y0, y1, y2})) + 1);
    for (LONG y = top; y < bottom; ++y) {
        for (LONG x = left; x < right; ++x) {
            // Each pixel is sampled at its centre, x + 0.5, y + 0.5.
            const double px = x + 0.5, py = y + 0.5;
            const double w0 = ((x1 - px) * (y2 - py) - (x2 - px) * (y1 - py)) / area;
            const double w1 = ((x2 - px) * (y0 - py) - (x0 - px) * (y2 - py)) / area;
            const double w2 = 1 - w0 - w1;
            // A pixel is painted only if no weight is negative, so pixels on an edge, where a
            // weight is 0, are painted.
            if (w0 < 0 || w1 < 0 || w2 < 0)
                continue;
            bitmap.pixels[static_cast<size_t>(y) * bitmap.width + x] = Mix(v, w0, w1, w2);
        }
    }
}

}  // namespace

BOOL GradientFill(HDC dc, PTRIVERTEX vertices, ULONG vertexCount, PVOID mesh, ULONG meshCount, ULONG mode)
{
    std::lock_guard<std::recursive_mutex> guard(TableLock());
    std::shared_ptr<DC> object = FindDC(dc);
    // Only the two rectangle modes and the triangle mode are accepted.
    if (!object || !vertices || !mesh || mode > GRADIENT_FILL_TRIANGLE) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::shared_ptr<Bitmap> bitmap = TargetBitmap(*object);
    // Each mesh entry is checked as it is reached. An index past vertexCount stops the call with
    // FALSE, and entries before it have already been painted into the pixels.
    for (ULONG m = 0; m < meshCount; ++m) {
        if (mode == GRADIENT_FILL_TRIANGLE) {
            const GRADIENT_TRIANGLE& t = static_cast<const GRADIENT_TRIANGLE*>(mesh)[m];
            if (t.Vertex1 >= vertexCount || t.Vertex2 >= vertexCount || t.Vertex3 >= vertexCount)
                return FALSE;
            const TRIVERTEX* v[3] = {&vertices[t.Vertex1], &vertices[t.Vertex2], &vertices[t.Vertex3]};
            if (bitmap)
                FillTriangle(*bitmap, v);
        } else {
            const GRADIENT_RECT& r = static_cast<const GRADIENT_RECT*>(mesh)[m];
            if (r.UpperLeft >= vertexCount || r.LowerRight >= vertexCount)
                return FALSE;
            const TRIVERTEX& a = vertices[r.UpperLeft];
            const TRIVERTEX& b = vertices[r.LowerRight];
            if (!bitmap)
                continue;
            const LONG left = std::min(a.x, b.x), right = std::max(a.x, b.x);
            const LONG top = std::min(a.y, b.y), bottom = std::max(a.y, b.y);
            for (LONG y = std::max<LONG>(top, 0); y < std::min(bottom, bitmap->height); ++y) {
                for (LONG x = std::max<LONG>(left, 0); x < std::min(right, bitmap->width); ++x) {
                    // t is the sample's fraction across the rectangle. With left 0 and right 4 it
                    // is 0.125 at x 0 and 0.875 at x 3.
                    double t = mode == GRADIENT_FILL_RECT_H ? (right > left ? (x + 0.5 - left) / (right - left) : 0)
                                                            : (bottom > top ? (y + 0.5 - top) / (bottom - top) : 0);
                    // The third vertex gets weight 0, so Mix blends only a and b, with weights 1 -
                    // t and t.
                    const TRIVERTEX* v[3] = {&a, &b, &b};
                    bitmap->pixels[static_cast<size_t>(y) * bitmap->width + x] = Mix(v, 1 - t, t, 0);
                }
            }
        }
    }
    if (bitmap)
        StoreDibPixels(*bitmap);
    return TRUE;
}

COLORREF SetPixel(HDC dc, INT x, INT y, COLORREF colour)
{
    std::lock_guard<std::recursive_mutex> guard(TableLock());
    std::shared_ptr<DC> object = FindDC(dc);
    std::shared_ptr<Bitmap> bitmap = object ? TargetBitmap(*object) : nullptr;
    // A coordinate outside the bitmap, a bad DC, or a DC without a bitmap answers CLR_INVALID.
    if (!bitmap || x < 0 || y < 0 || x >= bitmap->width || y >= bitmap->height)
        return CLR_INVALID;
    bitmap->pixels[static_cast<size_t>(y) * bitmap->width + x] = PixelOf(colour);
    StoreDibPixels(*bitmap);
    // The answer is the colour asked for with its top byte dropped.
    return colour & 0xFFFFFF;
}

COLORREF GetPixel(HDC dc, INT x, INT y)
{
    std::lock_guard<std::recursive_mutex> guard(TableLock());
    std::shared_ptr<DC> object = FindDC(dc);
    std::shared_ptr<Bitmap> bitmap = object ? TargetBitmap(*object) : nullptr;
    if (!bitmap || x < 0 || y < 0 || x >= bitmap->width || y >= bitmap->height)
        return CLR_INVALID;
    // ColourOf swaps red and blue back, turning the stored 0x00RRGGBB pixel into a COLORREF.
    return ColourOf(bitmap->pixels[static_cast<size_t>(y) * bitmap->width + x]);
}
