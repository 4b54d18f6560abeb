#pragma once
// Applies a raster operation with a pen colour to the pixels of a 24-bit
// BGR band. The pen is a PAL_BGR colour index: blue in its low byte, as in a
// pixel's first byte. R2_COPYPEN stores the pen; the other operations go
// through a table per colour channel, made once per writer.
#include "host/unidrv/UnidrvRasterOp.h"

class UnidrvPixelWriter
{
public:
    // A writer that changes nothing.
    UnidrvPixelWriter() = default;
    UnidrvPixelWriter(UnidrvRasterOp op, ULONG colour, BYTE opacity = 255);

    // Whether writing leaves every pixel as it was (R2_NOP, or no operation).
    bool WritesNothing() const { return !op_.IsValid() || op_.IsNop(); }

    // Pixels left to right - 1 of a row.
    void WriteSpan(BYTE* row, LONG left, LONG right) const;
    // The pixels of a row from left to right - 1 whose mask value lies in
    // low..high; mask holds one byte per pixel of the same row.
    void WriteMasked(BYTE* row, const BYTE* mask, LONG left, LONG right, BYTE low, BYTE high) const;
    void WritePixel(BYTE* pixel) const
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

private:
    UnidrvRasterOp op_;
    bool copy_ = false;
    BYTE pen_[3] = {};
    BYTE table_[3][256] = {};  // only for operations other than opaque R2_COPYPEN
};
