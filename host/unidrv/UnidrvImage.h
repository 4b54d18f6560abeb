#pragma once
// An application's bitmap as GDI hands it to a driver as a source surface:
// width x height pixels of one uncompressed format, rows top-down, each
// padded to 4 bytes, with what the colour translation needs (the colour
// table of an indexed image, the channel masks of a 16-bit one). Compressed
// files (RLE, PNG, JPEG) are expanded into this form when they are read.
#include <memory>
#include <vector>

#include "winplat/ddi.h"

struct UnidrvImage {
    LONG width = 0;
    LONG height = 0;
    ULONG format = BMF_24BPP;  // BMF_1BPP, BMF_4BPP, BMF_8BPP, BMF_16BPP, BMF_24BPP or BMF_32BPP
    LONG stride = 0;           // bytes from one row to the next
    std::vector<BYTE> bits;    // height x stride bytes
    // Indexed formats: 2^bits entries 0x00RRGGBB (an RGBQUAD read as a
    // ULONG); entries the file did not give are black.
    std::vector<ULONG> palette;
    // BMF_16BPP: the red, green and blue masks (5-5-5 or 5-6-5).
    ULONG masks[3] = {0, 0, 0};
    // BMF_32BPP: the fourth byte of each pixel is its alpha (straight, not
    // premultiplied); otherwise it is unused.
    bool alpha = false;

    // Bits per pixel of the format (0 for another format).
    static ULONG BitsOf(ULONG format);
    // Row bytes of width pixels of the format, padded to 4.
    static uint64_t StrideOf(LONG width, ULONG format);
    // The colour 0x00RRGGBB of pixel (x, y) (inside the image).
    ULONG GetPixel(LONG x, LONG y) const;
};

typedef std::shared_ptr<const UnidrvImage> UnidrvImageRef;
