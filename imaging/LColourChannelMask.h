#pragma once
// LColourChannelMask: one colour channel of a packed pixel given by a bit
// mask, as DIB colour masks give them. The mask's bits need not be
// contiguous: they are compacted in order and the value scaled to 0..255,
// rounded to nearest (an 8-bit mask gives the channel value itself).
#include <cstdint>

class LColourChannelMask
{
public:
    void SetMask(uint32_t mask);
    bool IsSet() const { return mask != 0; }
    // The channel of pixel, 0..255; 0 for an empty mask. Computed in 64
    // bits, so masks of up to 32 bits scale exactly.
    int32_t Extract(uint32_t pixel) const;

    int32_t GetLowBit() const { return lowBit; }
    int32_t GetHighBit() const { return highBit; }

private:
    int32_t lowBit = 0;
    int32_t highBit = 0;
    uint32_t mask = 0;
};
