#pragma once
// LTextFormat: a small text-layout record for GDI+ text outlines
// (LGraphicsPath::AddString) and string formats (ApplyTextFormat).
#include <cstdint>

class LTextFormat
{
public:
    // Alignment codes (alignment and line alignment).
    static constexpr int32_t kNear = 0;
    static constexpr int32_t kCentre = 1;
    static constexpr int32_t kFar = 2;
    // Trimming codes.
    static constexpr int32_t kTrimNone = 0;
    static constexpr int32_t kTrimCharacter = 1;
    static constexpr int32_t kTrimWord = 2;
    static constexpr int32_t kTrimEllipsisCharacter = 3;

    // Near, near, no wrap, no trimming, not clipped.
    LTextFormat() = default;
    LTextFormat(int32_t alignment, int32_t lineAlignment, int32_t wrap, int32_t trimming, bool clip)
        : alignment(alignment), lineAlignment(lineAlignment), wrap(wrap), trimming(trimming), clip(clip)
    {
    }

    int32_t GetAlignment() const { return alignment; }
    int32_t GetLineAlignment() const { return lineAlignment; }
    // Non-zero: lines wrap.
    int32_t GetWrap() const { return wrap; }
    int32_t GetTrimming() const { return trimming; }
    // True: text is clipped to its box.
    bool GetClip() const { return clip; }

private:
    int32_t alignment = kNear;
    int32_t lineAlignment = kNear;
    int32_t wrap = 0;
    int32_t trimming = kTrimNone;
    bool clip = false;
};
