/*
 * Records the lowest and highest set bits of a channel mask, then extracts a channel by gathering
 * the pixel's masked bits, low to high, into a compact number and scaling it to 0..255.
 */
#include "imaging/LColourChannelMask.h"

void LColourChannelMask::SetMask(uint32_t value)
{
    mask = value;
    lowBit = 33;
    highBit = 0;
    for (int32_t i = 0; i < 32; ++i) {
        if (value & (uint32_t(1) << i)) {
            lowBit = i < lowBit ? i : lowBit;
            highBit = i > highBit ? i : highBit;
        }
    }
}

int32_t LColourChannelMask::Extract(uint32_t pixel) const
{
    if (mask == 0)
        return 0;
    uint64_t value = 0;
    uint64_t weight = 1;
    for (int32_t i = lowBit; i <= highBit; ++i) {
        const uint32_t bit = uint32_t(1) << i;
        if (mask & bit) {
            if (pixel & bit)
                value += weight;
            weight <<= 1;
        }
    }
    const uint64_t top = weight - 1;  // 2^(bits in the mask) - 1
    // With a 5-bit mask, top is 31, so a compacted value of 16 gives (4080 + 15) / 31 = 132.
    return static_cast<int32_t>((value * 255 + top / 2) / top);
}
