#pragma once
// PdfBitmapRows: an image's pixels as the bytes of its image object, top
// row first whatever its row order: red, green and blue of each pixel, or
// each pixel's alpha. Bgr24 and Bgra32 rows are converted a row at a time;
// the other formats are read pixel by pixel. A read may end inside a pixel;
// the next one goes on from there.
//
// The image must be valid and an LPixelIterator over it (Normal) valid, so
// that every row lies in its block; the image must outlive the reader.
#include <cstdint>

#include "imaging/LImage.h"
#include "imaging/LPixelIterator.h"
#include "pdf/ZlibInput.h"

class PdfBitmapRows : public ZlibInput
{
public:
    enum class Bytes { kRgb, kAlpha };

    PdfBitmapRows(const LImage& image, Bytes bytes);

    // False when count reaches past the last pixel.
    bool Read(unsigned char* to, uint64_t count) override;

private:
    const LImage& image;
    const Bytes bytes;
    const uint32_t bytesPerPixel;
    // Bgr24 or Bgra32: the next pixel's row (picture order) and column.
    bool rowWise = false;
    int32_t row = 0;
    int32_t column = 0;
    LPixelIterator pixels;
    // The pixel a read ended inside, and how much of it is taken.
    unsigned char pending[3] = {};
    uint32_t pendingTaken = 0;
    uint32_t pendingCount = 0;

    // Whole pixels into to; false past the last one.
    bool Convert(unsigned char* to, uint64_t count);
};
