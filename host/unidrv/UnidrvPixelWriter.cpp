#include "host/unidrv/UnidrvPixelWriter.h"

UnidrvPixelWriter::UnidrvPixelWriter(UnidrvRasterOp op, ULONG colour) : op_(op), copy_(op.IsCopy())
{
    pen_[0] = static_cast<BYTE>(colour);
    pen_[1] = static_cast<BYTE>(colour >> 8);
    pen_[2] = static_cast<BYTE>(colour >> 16);
    if (copy_ || WritesNothing())
        return;
    for (int channel = 0; channel < 3; ++channel) {
        for (int dest = 0; dest < 256; ++dest)
            table_[channel][dest] = op_.Apply(pen_[channel], static_cast<BYTE>(dest));
    }
}

void UnidrvPixelWriter::WritePixel(BYTE* pixel) const
{
    if (copy_) {
        pixel[0] = pen_[0];
        pixel[1] = pen_[1];
        pixel[2] = pen_[2];
        return;
    }
    pixel[0] = table_[0][pixel[0]];
    pixel[1] = table_[1][pixel[1]];
    pixel[2] = table_[2][pixel[2]];
}

void UnidrvPixelWriter::WriteSpan(BYTE* row, LONG left, LONG right) const
{
    if (WritesNothing())
        return;
    BYTE* pixel = row + static_cast<LONG_PTR>(left) * 3;
    for (LONG x = left; x < right; ++x, pixel += 3)
        WritePixel(pixel);
}

void UnidrvPixelWriter::WriteMasked(BYTE* row, const BYTE* mask, LONG left, LONG right, BYTE low, BYTE high) const
{
    if (WritesNothing())
        return;
    BYTE* pixel = row + static_cast<LONG_PTR>(left) * 3;
    for (LONG x = left; x < right; ++x, pixel += 3) {
        BYTE m = mask[x];
        if (m >= low && m <= high)
            WritePixel(pixel);
    }
}
