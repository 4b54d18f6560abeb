#pragma once
// JpegFrameInfo: what the JPEG scanner found in a JPEG's first frame
// header. components is -1 when no frame header was found. adobeInverted:
// an Adobe APP14 segment came before the frame, as Adobe's writers add it
// to CMYK data, whose samples are then stored inverted.
#include <cstdint>

struct JpegFrameInfo {
    int32_t width = 0;
    int32_t height = 0;
    int32_t components = -1;
    bool adobeInverted = false;
};
