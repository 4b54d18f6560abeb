// Row conversion from the bitmap formats to 8-bit RGB and RGBA.
#include <cstdlib>

#include "gdiplus_pixel_rows.h"

using namespace Gdiplus;

namespace winplat {
namespace gdiplus {
namespace {

// 5- and 6-bit channels scaled to 0..255, rounded to nearest.
inline BYTE Widen5(unsigned v) { return static_cast<BYTE>((v * 255 + 15) / 31); }
// Both widenings round to the nearest value. Worked example: 6-bit 32 gives (8160 + 31) / 63 =
// 130, and 63 gives 255; 5-bit 31 gives 255.
inline BYTE Widen6(unsigned v) { return static_cast<BYTE>((v * 255 + 31) / 63); }

// Premultiplied channels back to straight ones, rounded; a transparent
// pixel has no colour left and becomes black.
inline BYTE Unpremultiply(unsigned c, unsigned a)
{
    // A pixel with zero alpha has no recoverable colour, so it becomes black.
    if (a == 0)
        return 0;
    // Half of a is added for rounding: c = 64, a = 128 gives 128. A channel larger than its alpha
    // is clamped; c = 200, a = 100 would give 510, which becomes 255.
    unsigned v = (c * 255 + a / 2) / a;
    return static_cast<BYTE>(v > 255 ? 255 : v);
}

void ConvertRow(PixelFormat format, const BYTE* s, INT width, bool alpha, BYTE* d)
{
    // The destination advances 3 or 4 bytes per pixel, depending on whether alpha is written.
    const int step = alpha ? 4 : 3;
    for (INT x = 0; x < width; ++x, d += step) {
        // Alpha defaults to opaque for formats that carry none.
        BYTE r, g, b, a = 255;
        switch (format) {
        case PixelFormat24bppRGB:
            // Pixels are stored in memory as B, G, R and are swapped to R, G, B for the output.
            b = s[0], g = s[1], r = s[2];
            s += 3;
            break;
        case PixelFormat32bppRGB:
        case PixelFormat32bppARGB:
            b = s[0], g = s[1], r = s[2];
            // The fourth byte of 32bppRGB is ignored.
            a = format == PixelFormat32bppARGB ? s[3] : 255;
            s += 4;
            break;
        case PixelFormat32bppPARGB:
            a = s[3];
            b = Unpremultiply(s[0], a), g = Unpremultiply(s[1], a), r = Unpremultiply(s[2], a);
            s += 4;
            break;
        case PixelFormat16bppRGB565: {
            // Two bytes form a little-endian word with red in the top five bits. For example,
            // 0xF800 gives r = 255, g = 0, b = 0.
            unsigned w = s[0] | (s[1] << 8);
            r = Widen5(w >> 11), g = Widen6((w >> 5) & 0x3f), b = Widen5(w & 0x1f);
            s += 2;
            break;
        }
        // This branch takes every format not handled above. Only 1555 reads its top bit, as fully
        // opaque or fully transparent.
        default: {  // 555, and 1555 with its alpha bit
            unsigned w = s[0] | (s[1] << 8);
            r = Widen5((w >> 10) & 0x1f), g = Widen5((w >> 5) & 0x1f), b = Widen5(w & 0x1f);
            if (format == PixelFormat16bppARGB1555)
                a = (w & 0x8000) ? 255 : 0;
            s += 2;
            break;
        }
        }
        d[0] = r, d[1] = g, d[2] = b;
        if (alpha)
            d[3] = a;
    }
}

}  // namespace

bool OpenRowSource(RowSource& source, const BitmapObject& bitmap, bool convert, bool alpha)
{
    // All fields are set before the early return, so CloseRowSource is valid after any outcome.
    // The buffer holds exactly one row of width × 3 or × 4 bytes.
    source.bitmap = &bitmap;
    source.alpha = alpha;
    source.buffer = nullptr;
    if (!convert)
        return true;
    source.buffer = static_cast<BYTE*>(std::malloc(static_cast<size_t>(bitmap.width) * (alpha ? 4 : 3)));
    return source.buffer != nullptr;
}

const BYTE* ReadRow(RowSource& source, INT y)
{
    const BitmapObject& bitmap = *source.bitmap;
    // In-place reading hands back the bitmap's own row. Converted reading reuses one buffer, so
    // each call overwrites the row returned before.
    if (!source.buffer)
        return bitmap.Row(y);
    ConvertRow(bitmap.format, bitmap.Row(y), bitmap.width, source.alpha, source.buffer);
    return source.buffer;
}

void CloseRowSource(RowSource& source)
{
    // free ignores null. Clearing the pointer makes a second close harmless.
    std::free(source.buffer);
    source.buffer = nullptr;
}

}  // namespace gdiplus
}  // namespace winplat
