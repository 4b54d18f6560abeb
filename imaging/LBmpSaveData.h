#pragma once
// LBmpSaveData: a request to EncodeBmpImage. The caller owns everything it
// points to; the file stream is newly created, so the file starts at
// position 0.
#include "foundation/LFileStream.h"
#include "imaging/LBmpSettings.h"
#include "imaging/LImage.h"

struct LBmpSaveData {
    const LImage* image = nullptr;
    const LBmpSettings* settings = nullptr;
    LFileStream* stream = nullptr;
};
