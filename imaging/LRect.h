#pragma once
// LRect: an integer rectangle {left, top, right, bottom} for bounds tests.
#include <cstdint>

struct LRect {
    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }
    bool IsNormal() const { return Width() >= 0 && Height() >= 0; }
    bool IsEmpty() const { return Width() <= 0 || Height() <= 0; }
    bool Contains(const LRect& inner) const
    {
        return inner.left >= left && inner.right <= right && inner.top >= top && inner.bottom <= bottom;
    }

    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};
