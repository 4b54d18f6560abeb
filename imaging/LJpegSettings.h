#pragma once
// LJpegSettings: the JPEG quality, 0 (smallest file) to 100 (best picture),
// kept as the user setting "JPEGQuality" of a section.
#include <cstdint>

#include "winplat/types.h"

class LJpegSettings
{
public:
    LJpegSettings() = default;

    int32_t GetQuality() const { return quality; }
    // A value outside 0..100 becomes 100.
    void SetQuality(int32_t value);
    // "JPEGQuality" of the section, default 100, a value outside 0..100
    // read as 100.
    void Load(const WCHAR* section);
    void Save(const WCHAR* section) const;

private:
    int32_t quality = 100;
};
