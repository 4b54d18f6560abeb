/*
 * Serves an image's pixels as RGB or alpha bytes to a reader that may ask for any number of bytes.
 * Read first hands out what is left of a pixel that an earlier read cut. It then has Convert write
 * whole pixels straight into the caller's buffer. A tail shorter than a pixel is converted into
 * pending, and its first bytes are handed out. Convert either walks the LPixelIterator pixel by
 * pixel, or, for Bgr24 and Bgra32, copies runs within a row using row and column. The iterator,
 * row, column and pending carry over between calls, so each read goes on where the last one
 * stopped.
 */
#include "pdf/PdfBitmapRows.h"

#include "foundation/LNumeric.h"

// Three bytes a pixel for RGB, one for alpha.
PdfBitmapRows::PdfBitmapRows(const LImage& image, Bytes bytes)
    : image(image), bytes(bytes), bytesPerPixel(bytes == Bytes::kRgb ? 3 : 1),
      pixels(image, LImageOrientation::Normal)
{
    const LPixelFormat format = image.GetFormat().GetPixelFormat();
    // The row-wise path is taken only for the two byte layouts it knows, and only when the
    // iterator is valid.
    rowWise = pixels.IsValid() && (format == LPixelFormat::Bgr24 || format == LPixelFormat::Bgra32);
}

bool PdfBitmapRows::Read(unsigned char* to, uint64_t count)
{
    for (; count > 0 && pendingTaken < pendingCount; --count)
        *to++ = pending[pendingTaken++];
    // With RGB, nothing pending and count 7: 2 whole pixels fill 6 bytes, then 1 byte is left. The
    // third pixel goes into pending, its red is handed out, and the next read starts with its
    // green and blue.
    const uint64_t whole = count / bytesPerPixel;
    if (!Convert(to, whole))
        return false;
    to += whole * bytesPerPixel;
    count -= whole * bytesPerPixel;
    if (count == 0)
        return true;
    // The cut pixel is converted only when part of it is asked for, so a read that ends on a pixel
    // boundary converts nothing more.
    if (!Convert(pending, 1))
        return false;
    pendingCount = bytesPerPixel;
    pendingTaken = 0;
    for (; count > 0; --count)
        *to++ = pending[pendingTaken++];
    return true;
}

bool PdfBitmapRows::Convert(unsigned char* to, uint64_t count)
{
    if (!rowWise) {
        for (; count > 0; --count, pixels.Next()) {
            if (!pixels.IsValid())
                return false;
            const LPixelColour c = pixels.Read();
            if (bytes == Bytes::kAlpha) {
                *to++ = c.alpha;
            } else {
                to[0] = c.red, to[1] = c.green, to[2] = c.blue;
                to += 3;
            }
        }
        return true;
    }
    const LImageFormat& format = image.GetFormat();
    const int32_t width = format.GetWidth();
    const int32_t height = format.GetHeight();
    const uint32_t step = format.GetPixelFormat() == LPixelFormat::Bgra32 ? 4 : 3;
    while (count > 0) {
        if (row >= height)
            return false;
        // In a bottom-up image, picture row 0 is the last row in memory.
        const int32_t memoryRow = format.IsBottomUp() ? height - 1 - row : row;
        const unsigned char* from = image.GetPixels() + static_cast<uint64_t>(memoryRow) *
                                                            static_cast<uint64_t>(format.GetStride()) +
                                    static_cast<uint64_t>(column) * step;
        // A run stops at the row's end, so the source pointer is worked out again for the next
        // row.
        const int32_t run = static_cast<int32_t>(LMin(count, static_cast<uint64_t>(width - column)));
        if (bytes == Bytes::kAlpha) {
            for (int32_t x = 0; x < run; ++x, from += step)
                *to++ = step == 4 ? from[3] : 255;
        } else if (step == 4) {
            // Memory order B, G, R is written as R, G, B.
            for (int32_t x = 0; x < run; ++x, from += 4, to += 3)
                to[0] = from[2], to[1] = from[1], to[2] = from[0];
        } else {
            for (int32_t x = 0; x < run; ++x, from += 3, to += 3)
                to[0] = from[2], to[1] = from[1], to[2] = from[0];
        }
        count -= static_cast<uint64_t>(run);
        column += run;
        if (column == width) {
            column = 0;
            ++row;
        }
    }
    return true;
}
