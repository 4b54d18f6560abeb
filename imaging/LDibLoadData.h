#pragma once
// LDibLoadData: a request to DecodeDibImage (LDibDecoder.h): the stream
// positioned at a DIB's header, where its pixel rows begin (0: right after
// the colour table), the image that receives the pixels, and on success
// the source's bits per pixel. The stream and the image belong to the
// caller.
#include <cstdint>

#include "foundation/LMemoryReadStream.h"
#include "imaging/LImage.h"

struct LDibLoadData {
    LDibLoadData(LMemoryReadStream* stream, LImage* target) : stream(stream), target(target) {}

    LMemoryReadStream* stream = nullptr;
    uint64_t pixelOffset = 0;
    LImage* target = nullptr;
    int32_t bitCount = 0;
};
