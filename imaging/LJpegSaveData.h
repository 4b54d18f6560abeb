#pragma once
// LJpegSaveData: a request to EncodeJpegImage. The caller owns everything it
// points to; the image must stay intact for the call.
#include <cstdint>

#include "imaging/LImage.h"
#include "winplat/stream.h"

struct LJpegSaveData {
    const LImage* image = nullptr;
    int32_t quality = 100;      // copied from an LJpegSettings
    IStream* stream = nullptr;  // written from its position (a file stream in the system)
};
