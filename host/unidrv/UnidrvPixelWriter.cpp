/*
 * Writes a pen colour into 24-bit pixels. The constructor splits the PAL_BGR pen into three bytes.
 * Unless the operation is an opaque copy or writes nothing, it also fills, for each channel, a
 * 256-entry table of the raster operation's result blended by opacity over each destination value.
 * WriteSpan and WriteMasked walk a row and hand each chosen pixel to WritePixel.
 */
#include "host/unidrv/UnidrvPixelWriter.h"

#include <cstdint>
#include <cstring>

UnidrvPixelWriter::UnidrvPixelWriter(UnidrvRasterOp op, ULONG colour, BYTE opacity)
    : op_(op), copy_(op.IsCopy() && opacity == 255)
{
    pen_[0] = static_cast<BYTE>(colour);
    pen_[1] = static_cast<BYTE>(colour >> 8);
    pen_[2] = static_cast<BYTE>(colour >> 16);
    if (copy_ || WritesNothing())
        return;
    for (int channel = 0; channel < 3; ++channel) {
        for (int dest = 0; dest < 256; ++dest) {
            // The result laid over the pixel: (result a + dest (255 - a)) / 255,
            // rounded to nearest.
            const int result = op_.Apply(pen_[channel], static_cast<BYTE>(dest));
            // For example, a result of 255 at opacity 128 over a destination of 0 gives (32640 + 0
            // + 127) / 255 = 128.
            table_[channel][dest] = static_cast<BYTE>((result * opacity + dest * (255 - opacity) + 127) / 255);
        }
    }
}

void UnidrvPixelWriter::WriteSpan(BYTE* row, LONG left, LONG right) const
{
    if (WritesNothing())
        return;
    // Each pixel is three bytes; the offset is computed as LONG_PTR before the multiplication.
    BYTE* pixel = row + static_cast<LONG_PTR>(left) * 3;
    for (LONG x = left; x < right; ++x, pixel += 3)
        WritePixel(pixel);
}

void UnidrvPixelWriter::WriteMasked(BYTE* row, const BYTE* mask, LONG left, LONG right, BYTE low, BYTE high) const
{
    if (WritesNothing())
        return;
    LONG x = left;
    while (x < right) {
        // Most of a drawing's box is uncovered: eight mask bytes at a time.
        if (right - x >= 8) {
            uint64_t eight;
            memcpy(&eight, mask + x, sizeof eight);
            if (eight == 0) {
                x += 8;
                continue;
            }
        }
        BYTE m = mask[x];
        if (m >= low && m <= high)
            WritePixel(row + static_cast<LONG_PTR>(x) * 3);
        ++x;
    }
}
