#pragma once
// LPixelIterator: a cursor over every pixel of an image, or of a rectangle
// of it, reading each as an LPixelColour in one of eight orientations
// (LImageOrientation.h). Coordinates and orientations are in picture order
// (y = 0 the top row) whatever the image's row order: a bottom-up image is
// walked with the orientation that LOrientationForBottomUp gives for its
// memory rows. The format's reader is chosen once, at construction.
//
// An iterator over an image that is not valid, one too large for int32
// offsets (LImageFormat::FitsInt32, and the walk's reach in bytes), or a
// rectangle that is empty, negative or reaches outside the image, is empty:
// IsValid is false at once.
//
// Iterators hold plain pointers into the image: short-lived locals that
// must not outlive the image or a re-format of it.
#include <cstdint>

#include "imaging/LImage.h"
#include "imaging/LImageOrientation.h"
#include "imaging/LPixelColour.h"

class LPixelIterator
{
public:
    typedef LPixelColour (*Reader)(const LPixelIterator& iterator);

    // The whole image.
    LPixelIterator(const LImage& image, LImageOrientation orientation);
    // The rectangle (x, y, width, height), in picture order.
    LPixelIterator(const LImage& image, int32_t x, int32_t y, int32_t width, int32_t height,
                   LImageOrientation orientation);

    // 0 <= index < total: a pixel is under the cursor.
    bool IsValid() const { return index >= 0 && index < total; }
    // To the next pixel; nothing once every pixel was visited.
    void Next()
    {
        if (index >= total)
            return;
        offset += stepInRow;
        ++index;
        if (++column == perRow) {
            column = 0;
            offset += rowWrap;
        }
    }
    // To the column-th pixel of output row `row`; a position outside the
    // walk leaves the iterator with no pixel under the cursor.
    void SetPosition(int32_t column, int32_t row);

    LPixelColour Read() const { return reader(*this); }
    // Reads (as packed values) and advances while a pixel is under the
    // cursor and fewer than count were read; the count read.
    int32_t ReadRun(uint32_t values[], int32_t count);

    // start - base: where the walk's first pixel lies from base.
    int64_t GetStartOffset(const unsigned char* base) const { return start - base; }
    // The current pixel's first byte (for the readers).
    const unsigned char* GetAddress() const { return start + offset; }
    int32_t GetTotal() const { return total; }
    int32_t GetPixelsPerRow() const { return perRow; }
    int32_t GetIndex() const { return index; }

protected:
    void SetUp(const LImage& image, int32_t x, int32_t y, int32_t width, int32_t height,
               LImageOrientation orientation);

    int32_t total = 0;            // pixels to visit
    int32_t perRow = 0;           // pixels per output row
    int32_t rowWrap = 0;          // added at the end of an output row
    int32_t stepInRow = 0;        // bytes between two pixels of an output row
    int32_t stepBetweenRows = 0;  // bytes from one output row's first pixel to the next's
    int32_t index = 0;            // pixels visited so far
    int32_t offset = 0;           // bytes from start to the current pixel
    int32_t column = 0;           // the current pixel's place in its output row
    Reader reader;
    const unsigned char* start = nullptr;  // the first pixel visited
};
