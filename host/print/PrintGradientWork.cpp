#include "host/print/PrintGradientWork.h"

#include <algorithm>

namespace {

// The pixels of [low, high) within [0, size).
uint64_t Within(LONG low, LONG high, LONG size)
{
    const LONG from = std::max<LONG>(low, 0), to = std::min(high, size);
    return to > from ? static_cast<uint64_t>(to - from) : 0;
}

// The pixels of the rectangle on a page of width x height, a triangle's
// rows widened.
uint64_t Area(LONG left, LONG top, LONG right, LONG bottom, LONG width, LONG height, bool triangle)
{
    const uint64_t across = Within(left, right, width);
    if (across == 0)
        return 0;  // the bands pass it by without a row
    return (across + (triangle ? kPrintGradientRowPixels : 0)) * Within(top, bottom, height);
}

}  // namespace

uint64_t GetPrintGradientWork(const UnidrvRaster& raster, LONG width, LONG height)
{
    const size_t corners = raster.gradientMode == GRADIENT_FILL_TRIANGLE ? 3 : 2;
    uint64_t upright = 0, turned = 0;
    for (size_t m = 0; m + corners <= raster.mesh.size(); m += corners) {
        LONG left = 0, top = 0, right = 0, bottom = 0;
        for (size_t i = 0; i < corners; ++i) {
            if (raster.mesh[m + i] >= raster.vertices.size())
                return UINT64_MAX;
            const TRIVERTEX& v = raster.vertices[raster.mesh[m + i]];
            left = i ? std::min(left, v.x) : v.x;
            right = i ? std::max(right, v.x) : v.x;
            top = i ? std::min(top, v.y) : v.y;
            bottom = i ? std::max(bottom, v.y) : v.y;
        }
        upright += Area(left, top, right, bottom, width, height, corners == 3);
        turned += Area(left, top, right, bottom, height, width, corners == 3);
    }
    return std::max(upright, turned);
}
