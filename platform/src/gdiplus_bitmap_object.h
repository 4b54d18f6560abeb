#pragma once
// The platform's bitmap: a picture of width x height pixels of one format,
// either over the caller's memory or over zeroed memory of its own.
#include <cstddef>
#include <cstdlib>

#include "gdiplus_object.h"
#include "winplat/gdiplus_flat.h"

namespace winplat {
namespace gdiplus {

class BitmapObject final : public Gdiplus::GpBitmap
{
public:
    BitmapObject(INT width, INT height, Gdiplus::PixelFormat format, BYTE* top, ptrdiff_t stride, BYTE* owned)
        : width(width), height(height), format(format), top(top), stride(stride), owned(owned)
    {
    }
    ~BitmapObject() override { std::free(owned); }
    BitmapObject(const BitmapObject&) = delete;
    BitmapObject& operator=(const BitmapObject&) = delete;

    // The picture's row y (0 the top row) in memory.
    const BYTE* Row(INT y) const { return top + static_cast<ptrdiff_t>(y) * stride; }

    LiveObject<Kind::Image> live;
    const INT width;
    const INT height;
    const Gdiplus::PixelFormat format;
    BYTE* const top;          // the picture's top row
    const ptrdiff_t stride;   // bytes from one picture row to the next; negative for bottom-up memory
    BYTE* const owned;        // the pixel block the bitmap frees, or null for the caller's memory
    Gdiplus::REAL dpiX = 96;  // dots per inch
    Gdiplus::REAL dpiY = 96;
};

// The bitmap behind an image; null for null or for an image of another kind.
inline BitmapObject* AsBitmapObject(Gdiplus::GpImage* image) { return dynamic_cast<BitmapObject*>(image); }

}  // namespace gdiplus
}  // namespace winplat
