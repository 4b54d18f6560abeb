#pragma once
// LGdiplusSaveData: a request to EncodeImageWithGdiplus: the image, the
// encoder's class identifier (LGdiplusSession), the encoder parameters the
// request owns (none when empty), and the stream, which the encoder writes
// from its position. The caller owns the image, the identifier and the
// stream, and keeps the values the parameters point to alive for the call.
#include <cstdint>

#include "foundation/LOwner.h"
#include "imaging/LImage.h"
#include "winplat/gdiplus.h"
#include "winplat/stream.h"

struct LGdiplusSaveData {
    const LImage* image = nullptr;
    const CLSID* encoder = nullptr;
    LOwner<Gdiplus::EncoderParameters> parameters;
    IStream* stream = nullptr;
    int32_t reserved = 0;  // must be 0
};
