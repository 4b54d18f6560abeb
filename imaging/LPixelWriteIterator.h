#pragma once
// LPixelWriteIterator: an LPixelIterator over a writable image that also
// stores colours in the image's own format (LPixelWriters.h). The same
// orientations, rectangles and emptiness rules.
#include "imaging/LPixelIterator.h"

class LPixelWriteIterator : public LPixelIterator
{
public:
    typedef void (*Writer)(const LPixelWriteIterator& iterator, const LPixelColour& colour);

    LPixelWriteIterator(LImage& image, LImageOrientation orientation);
    LPixelWriteIterator(LImage& image, int32_t x, int32_t y, int32_t width, int32_t height,
                        LImageOrientation orientation);

    // Stores colour at the current pixel; does not advance. Only while
    // IsValid.
    void Write(const LPixelColour& colour) { writer(*this, colour); }
    // While a pixel is under the cursor and fewer than count were written:
    // writes values[j], advances, and steps j cyclically through the first
    // patternLength values. The count written.
    int32_t WritePattern(const uint32_t values[], int32_t patternLength, int32_t count);

    // The current pixel's first byte (for the writers).
    unsigned char* GetWriteAddress() const { return writeStart + offset; }

private:
    void SetWriter(LImage& image);

    Writer writer;
    unsigned char* writeStart = nullptr;
};
