/*
 * Builds the read walk through the base class, then picks a writer for the image's format and a
 * writable pointer to the walk's start. WritePattern repeats a short colour pattern along the
 * walk.
 */
#include "imaging/LPixelWriteIterator.h"

#include "imaging/LPixelWriters.h"

LPixelWriteIterator::LPixelWriteIterator(LImage& image, LImageOrientation orientation)
    : LPixelIterator(image, orientation)
{
    SetWriter(image);
}

LPixelWriteIterator::LPixelWriteIterator(LImage& image, int32_t x, int32_t y, int32_t width, int32_t height,
                                         LImageOrientation orientation)
    : LPixelIterator(image, x, y, width, height, orientation)
{
    SetWriter(image);
}

void LPixelWriteIterator::SetWriter(LImage& image)
{
    // start points into the image the caller handed over writable.
    writeStart = start ? image.GetPixels() + (start - image.GetPixels()) : nullptr;
    // An empty walk has no start and gets the writer that stores nothing.
    writer = start ? LPixelWriterFor(image.GetFormat().format) : LWritePixelNone;
}

int32_t LPixelWriteIterator::WritePattern(const uint32_t values[], int32_t patternLength, int32_t count)
{
    int32_t written = 0;
    int32_t j = 0;
    // A patternLength of 0 or less writes nothing. Values a, b with count 5 write a, b, a, b, a.
    while (IsValid() && written < count && patternLength > 0) {
        Write(LPixelColour(values[j]));
        Next();
        ++written;
        if (++j == patternLength)
            j = 0;
    }
    return written;
}
