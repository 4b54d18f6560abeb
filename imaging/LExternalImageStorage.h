#pragma once
// LExternalImageStorage: a view onto pixels that somebody else owns (a
// graphics-engine surface read or encoded in place). It never frees the
// memory and is never reused for another layout; the memory must outlive
// the image that holds the view.
#include "imaging/LImageStorage.h"

class LExternalImageStorage final : public LImageStorage
{
public:
    // byteSize is kept for reference only.
    LExternalImageStorage(unsigned char* pixels, int32_t byteSize) : byteSize(byteSize) { data = pixels; }

    int32_t GetByteSize() const { return byteSize; }

private:
    int32_t byteSize;
};
