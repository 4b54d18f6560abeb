#pragma once
// LTiffSaveData: a request to encode an image as TIFF through GDI+. The
// caller owns everything it points to.
#include <cstdint>

#include "imaging/LImage.h"
#include "winplat/stream.h"

struct LTiffSaveData {
    const LImage* image = nullptr;
    IStream* stream = nullptr;
    int32_t reserved = 0;  // must be 0
};
