#pragma once
// LDibHeader: a DIB's header as the decoder holds it, whichever of the
// published headers it came from: the 12-byte core header (16-bit width
// and height, 3-byte colour entries), the 40-byte information header
// (channel masks after it for BI_BITFIELDS), or the 52-, 56-, 108- and
// 124-byte versions that carry the masks inside.
#include <cstdint>

struct LDibHeader {
    static constexpr uint32_t kCoreSize = 12;
    static constexpr uint32_t kInfoSize = 40;
    // Red, green and blue masks inside the header from this size on; the
    // alpha mask too from kAlphaMaskSize on.
    static constexpr uint32_t kColourMaskSize = 52;
    static constexpr uint32_t kAlphaMaskSize = 56;
    static constexpr uint32_t kMaxColours = 256;

    uint32_t size = 0;
    int32_t width = 0;
    int32_t height = 0;
    uint16_t planes = 0;
    uint16_t bitCount = 0;
    uint32_t compression = 0;
    uint32_t sizeImage = 0;
    uint32_t xPelsPerMeter = 0;
    uint32_t yPelsPerMeter = 0;
    uint32_t clrUsed = 0;
    uint32_t clrImportant = 0;
    uint32_t redMask = 0;
    uint32_t greenMask = 0;
    uint32_t blueMask = 0;
    uint32_t alphaMask = 0;

    bool IsCore() const { return size == kCoreSize; }
    // Bytes of one colour-table entry: 3 after a core header, else 4.
    uint32_t GetColourEntrySize() const { return IsCore() ? 3 : 4; }
};
