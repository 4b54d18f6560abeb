#pragma once
// LPixelColour: one pixel as every pixel iterator reads and writes it: four
// bytes in memory order blue, green, red, alpha, also handled as one uint32
// with blue in the low byte.
#include <cstdint>

struct LPixelColour {
    // Bytes not set.
    LPixelColour() = default;
    LPixelColour(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha = 255)
        : blue(blue), green(green), red(red), alpha(alpha)
    {
    }
    explicit LPixelColour(uint32_t value)
        : blue(static_cast<uint8_t>(value)),
          green(static_cast<uint8_t>(value >> 8)),
          red(static_cast<uint8_t>(value >> 16)),
          alpha(static_cast<uint8_t>(value >> 24))
    {
    }

    uint32_t GetValue() const
    {
        return blue | (uint32_t(green) << 8) | (uint32_t(red) << 16) | (uint32_t(alpha) << 24);
    }
    bool operator==(const LPixelColour& other) const { return GetValue() == other.GetValue(); }
    bool operator!=(const LPixelColour& other) const { return GetValue() != other.GetValue(); }

    uint8_t blue;
    uint8_t green;
    uint8_t red;
    uint8_t alpha;
};
static_assert(sizeof(LPixelColour) == 4, "a pixel is four bytes");
