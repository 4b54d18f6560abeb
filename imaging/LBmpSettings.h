#pragma once
// LBmpSettings: how the BMP writer stores pixels: pixelFormat 0 writes
// 24-bit rows (pixels with alpha blended over the background colour), 1
// writes 32-bit rows (alpha set to 255). The format is kept as the user
// setting "BMPPixelFormat" of a section; the background is not kept.
#include <cstdint>

#include "imaging/LPixelColour.h"
#include "winplat/types.h"

class LBmpSettings
{
public:
    static constexpr int32_t k24Bit = 0;
    static constexpr int32_t k32Bit = 1;

    LBmpSettings() = default;

    int32_t GetPixelFormat() const { return pixelFormat; }
    // Takes 0 and 1; ignores any other value.
    void SetPixelFormat(int32_t value);
    const LPixelColour& GetBackgroundColour() const { return background; }
    void SetBackgroundColour(const LPixelColour& colour) { background = colour; }
    // "BMPPixelFormat" of the section, default 0, stored as read: a value
    // other than 0 and 1 makes the BMP writer fail.
    void Load(const WCHAR* section);
    void Save(const WCHAR* section) const;

private:
    int32_t pixelFormat = k24Bit;
    LPixelColour background = LPixelColour(255, 255, 255, 255);
};
