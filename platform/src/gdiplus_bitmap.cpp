// Bitmaps over the caller's memory or their own: creation, disposal, size,
// format and resolution.
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "gdiplus_bitmap_object.h"

using namespace Gdiplus;
using namespace winplat::gdiplus;

namespace {

// Ok for the formats a bitmap is offered in; NotImplemented for the other
// public formats; InvalidParameter for anything else.
Status CheckFormat(PixelFormat format)
{
    // The first group is answered Ok. The second group is known but answered NotImplemented. Any
    // other value is answered InvalidParameter.
    switch (format) {
    case PixelFormat16bppRGB555:
    case PixelFormat16bppRGB565:
    case PixelFormat16bppARGB1555:
    case PixelFormat24bppRGB:
    case PixelFormat32bppRGB:
    case PixelFormat32bppARGB:
    case PixelFormat32bppPARGB:
        return Ok;
    case PixelFormat1bppIndexed:
    case PixelFormat4bppIndexed:
    case PixelFormat8bppIndexed:
    case PixelFormat16bppGrayScale:
    case PixelFormat48bppRGB:
    case PixelFormat64bppARGB:
    case PixelFormat64bppPARGB:
    case PixelFormat32bppCMYK:
        return NotImplemented;
    default:
        return InvalidParameter;
    }
}

// A shared getter: it reads one BitmapObject field through a member pointer and casts it to the
// caller's type. For example, the INT width becomes a UINT.
template <typename T, typename Field>
Status ReadBitmap(GpImage* image, T* out, Field BitmapObject::*field)
{
    if (Status s = CheckRunning(); s != Ok)
        return s;
    BitmapObject* bitmap = AsBitmapObject(image);
    // An image that is not a BitmapObject counts as an invalid parameter.
    if (!bitmap || !out)
        return InvalidParameter;
    *out = static_cast<T>(bitmap->*field);
    return Ok;
}

// Zero, negative values, infinities and NaN are refused; NaN fails the dpi > 0 test.
bool IsResolution(REAL dpi) { return dpi > 0 && std::isfinite(dpi); }

}  // namespace

namespace Gdiplus {
namespace DllExports {

Status WINAPI GdipCreateBitmapFromScan0(INT width, INT height, INT stride, PixelFormat format, BYTE* scan0,
                                        GpBitmap** bitmap)
{
    if (Status s = CheckRunning(); s != Ok)
        return s;
    if (!bitmap)
        return InvalidParameter;
    *bitmap = nullptr;
    if (width <= 0 || height <= 0)
        return InvalidParameter;
    if (Status s = CheckFormat(format); s != Ok)
        return s;
    // The row's bits are rounded up to whole bytes. Width 3 at 24 bits gives (72 + 7) / 8 = 9
    // bytes.
    int64_t rowBytes = (static_cast<int64_t>(width) * GetPixelFormatSize(format) + 7) / 8;
    BYTE* owned = nullptr;
    int64_t step = stride;
    if (scan0) {
        // The caller's stride must be a multiple of 4 and at least one row long. A negative stride
        // is allowed and means bottom-up memory.
        if (step % 4 != 0 || std::llabs(step) < rowBytes)
            return InvalidParameter;
    } else {
        // The bitmap's own rows are rounded up to 4 bytes, so 9 becomes 12. calloc zeroes the
        // pixels.
        step = (rowBytes + 3) & ~int64_t(3);
        if (step > INT32_MAX)
            return InvalidParameter;
        owned = static_cast<BYTE*>(std::calloc(static_cast<size_t>(height), static_cast<size_t>(step)));
        if (!owned)
            return OutOfMemory;
        scan0 = owned;
    }
    // The owned block passes to the object, which frees it when destroyed. Only if creation fails
    // is it freed here.
    BitmapObject* object = NewObject<BitmapObject>(Kind::Image, width, height, format, scan0,
                                                   static_cast<ptrdiff_t>(step), owned);
    if (!object) {
        std::free(owned);
        return OutOfMemory;
    }
    *bitmap = object;
    return Ok;
}

Status WINAPI GdipDisposeImage(GpImage* image)
{
    if (!image)
        return InvalidParameter;
    // Disposal after shutdown still deletes the image, but the late disposal is counted.
    if (!winplat::gdiplus::IsRunning())
        winplat::gdiplus::CountLateDisposal();
    delete image;
    return Ok;
}

Status WINAPI GdipGetImageWidth(GpImage* image, UINT* width) { return ReadBitmap(image, width, &BitmapObject::width); }

Status WINAPI GdipGetImageHeight(GpImage* image, UINT* height)
{
    return ReadBitmap(image, height, &BitmapObject::height);
}

Status WINAPI GdipGetImagePixelFormat(GpImage* image, PixelFormat* format)
{
    return ReadBitmap(image, format, &BitmapObject::format);
}

Status WINAPI GdipGetImageHorizontalResolution(GpImage* image, REAL* resolution)
{
    return ReadBitmap(image, resolution, &BitmapObject::dpiX);
}

Status WINAPI GdipGetImageVerticalResolution(GpImage* image, REAL* resolution)
{
    return ReadBitmap(image, resolution, &BitmapObject::dpiY);
}

Status WINAPI GdipBitmapSetResolution(GpBitmap* bitmap, REAL xdpi, REAL ydpi)
{
    if (Status s = CheckRunning(); s != Ok)
        return s;
    BitmapObject* object = AsBitmapObject(bitmap);
    if (!object || !IsResolution(xdpi) || !IsResolution(ydpi))
        return InvalidParameter;
    object->dpiX = xdpi;
    object->dpiY = ydpi;
    return Ok;
}

}  // namespace DllExports
}  // namespace Gdiplus
