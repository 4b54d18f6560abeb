#pragma once
// LDibSaveData: a request to EncodeDibImage: the image, the output format
// (Bgra32 for 32-bit rows, Bgr24 for 24-bit rows; any other fails) and the
// stream. The writer reports the colour-table entries it wrote (always 0).
#include <cstdint>

#include "foundation/LFileStream.h"
#include "imaging/LImage.h"
#include "imaging/LPixelFormat.h"

struct LDibSaveData {
    const LImage* image = nullptr;
    LPixelFormat format = LPixelFormat::Bgr24;
    LFileStream* stream = nullptr;
    int64_t colourTableEntries = 0;
};
