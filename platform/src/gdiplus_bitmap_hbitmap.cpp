// Bitmaps to and from GDI bitmap handles, through GDI's own DIB transfers.
#include <cstdlib>
#include <cstring>

#include "gdiplus_bitmap_object.h"
#include "gdiplus_pixel_rows.h"
#include "winplat/gdi.h"

using namespace Gdiplus;
using namespace winplat::gdiplus;

namespace Gdiplus {
namespace DllExports {

Status WINAPI GdipCreateBitmapFromHBITMAP(HBITMAP hbm, HPALETTE, GpBitmap** bitmap)
{
    if (Status s = CheckRunning(); s != Ok)
        return s;
    if (!bitmap)
        return InvalidParameter;
    *bitmap = nullptr;
    BITMAP description = {};
    // GetObjectW must fill the whole BITMAP, and both dimensions must be positive.
    if (!hbm || GetObjectW(hbm, sizeof description, &description) < INT(sizeof description) ||
        description.bmWidth <= 0 || description.bmHeight <= 0)
        return InvalidParameter;
    // A 24-bit bitmap is kept at 24 bits; every other depth is read as 32-bit RGB.
    const bool rgb24 = description.bmBitsPixel == 24;
    const WORD bits = rgb24 ? 24 : 32;
    const INT width = description.bmWidth, height = description.bmHeight;
    // Rows are padded to 4 bytes. Width 3 at 24 bits gives (72 + 31) / 32 = 3 DWORDs, which is 12
    // bytes.
    const size_t stride = ((static_cast<size_t>(width) * bits + 31) / 32) * 4;
    BYTE* owned = static_cast<BYTE*>(std::calloc(static_cast<size_t>(height), stride));
    if (!owned)
        return OutOfMemory;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down, as the bitmap's rows run
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = bits;
    info.bmiHeader.biCompression = BI_RGB;
    HDC screen = GetDC(nullptr);
    // GetDIBits converts the pixels into the new block, and every row must arrive. Any shortfall
    // frees the block and refuses the handle.
    const INT lines = GetDIBits(screen, hbm, 0, static_cast<UINT>(height), owned, &info, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    if (lines != height) {
        std::free(owned);
        return InvalidParameter;
    }
    // The block is both the top row and the owned memory, because the DIB was read top-down with a
    // positive stride.
    BitmapObject* object = NewObject<BitmapObject>(Kind::Image, width, height,
                                                   rgb24 ? PixelFormat24bppRGB : PixelFormat32bppRGB, owned,
                                                   static_cast<ptrdiff_t>(stride), owned);
    if (!object) {
        std::free(owned);
        return OutOfMemory;
    }
    *bitmap = object;
    return Ok;
}

Status WINAPI GdipCreateHBITMAPFromBitmap(GpBitmap* bitmap, HBITMAP* hbmReturn, ARGB background)
{
    if (Status s = CheckRunning(); s != Ok)
        return s;
    BitmapObject* object = AsBitmapObject(bitmap);
    if (!object || !hbmReturn)
        return InvalidParameter;
    *hbmReturn = nullptr;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = object->width;
    // A positive height asks for a bottom-up DIB, which is why rows are written in reverse below.
    info.bmiHeader.biHeight = object->height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP handle = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!handle)
        return OutOfMemory;
    RowSource rows;
    if (!OpenRowSource(rows, *object, true, true)) {
        DeleteObject(handle);
        return OutOfMemory;
    }
    // The background's channels are split out of the ARGB: alpha in the top byte, then red, green
    // and blue.
    const unsigned bgA = background >> 24, bgR = background >> 16 & 0xFF, bgG = background >> 8 & 0xFF,
                   bgB = background & 0xFF;
    // Rows of 32-bit pixels are already a multiple of 4 bytes, so they need no padding.
    const size_t stride = static_cast<size_t>(object->width) * 4;
    for (INT y = 0; y < object->height; ++y) {
        const BYTE* from = ReadRow(rows, y);
        // Bottom-up: the picture's top row is the last in memory.
        BYTE* to = static_cast<BYTE*>(bits) + static_cast<size_t>(object->height - 1 - y) * stride;
        for (INT x = 0; x < object->width; ++x) {
            const BYTE* p = from + 4 * static_cast<size_t>(x);  // R, G, B, A
            const unsigned a = p[3];
            // The pixel over the background, the background over nothing.
            const unsigned outA = a + bgA * (255 - a) / 255;
            auto mix = [&](unsigned c, unsigned bg) {
                // Each channel is the alpha-weighted sum of pixel and background, rounded by
                // adding outA / 2, then divided by outA. When outA is 0 the channel is 0.
                return outA ? (c * a + bg * bgA * (255 - a) / 255 + outA / 2) / outA : 0;
            };
            BYTE* q = to + 4 * static_cast<size_t>(x);
            // The DIB stores each pixel as blue, green, red, alpha.
            q[0] = BYTE(mix(p[2], bgB));
            q[1] = BYTE(mix(p[1], bgG));
            q[2] = BYTE(mix(p[0], bgR));
            q[3] = BYTE(outA);
        }
    }
    // The row source is closed only after every row has been read.
    CloseRowSource(rows);
    *hbmReturn = handle;
    return Ok;
}

}  // namespace DllExports
}  // namespace Gdiplus
