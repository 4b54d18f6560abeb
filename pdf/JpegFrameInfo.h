#pragma once
// JpegFrameInfo: what the JPEG scanner found in a JPEG's first frame
// header. components is -1 when no frame header was found. adobeInverted:
// an Adobe APP14 segment came before the frame, as Adobe's writers add it
// to CMYK data, whose samples are then stored inverted. frameMarker is the
// frame header's marker code (0xC0 baseline, 0xC2 progressive, ...) and
// precision its bits per sample.
#include <cstdint>

struct JpegFrameInfo {
    int32_t width = 0;
    int32_t height = 0;
    int32_t components = -1;
    bool adobeInverted = false;
    int32_t frameMarker = 0xC0;
    int32_t precision = 8;

    // Whether PDF readers show the frame as an image of 8 bits a
    // component under DCTDecode: 1, 3 or 4 components, a width and height
    // above 0 (a height of 0 waits for a DNL segment, which readers do not
    // take), 8 bits a sample, and a sequential or progressive DCT frame
    // (not lossless, not hierarchical). Data that fails this is placed as
    // data that is not JPEG is: not at all.
    bool IsPlaceable() const
    {
        const bool lossless = frameMarker == 0xC3 || frameMarker == 0xC7 || frameMarker == 0xCB || frameMarker == 0xCF;
        const bool hierarchical = (frameMarker >= 0xC5 && frameMarker <= 0xC7) ||
                                  (frameMarker >= 0xCD && frameMarker <= 0xCF);
        return (components == 1 || components == 3 || components == 4) && width > 0 && height > 0 &&
               precision == 8 && !lossless && !hierarchical;
    }
};
