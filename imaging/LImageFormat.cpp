/*
 * Derives an image header's sizes: row bytes from width and bits per pixel, a stride padded to 4
 * bytes, and a total size guarded against 64-bit overflow and the 32-bit limits.
 */
#include "imaging/LImageFormat.h"

LImageFormat::LImageFormat(LPixelFormat format, int32_t width, int32_t height, bool bottomUp)
    : format(format), width(width), height(height), bottomUp(bottomUp)
{
    ComputeStride();
}

void LImageFormat::Clear() { *this = LImageFormat(); }

uint64_t LImageFormat::GetRowByteCount() const
{
    if (width <= 0)
        return 0;
    uint64_t bits = static_cast<uint64_t>(width) * static_cast<uint64_t>(LPixelFormatBitsPerPixel(format));
    // Example: width 3 at 4 bits per pixel is 12 bits, and (12 + 7) / 8 = 2 bytes.
    return (bits + 7) / 8;
}

// Example: width 3 at 24 bits per pixel gives 9 row bytes, and (9 + 3) & ~3 = 12.
void LImageFormat::ComputeStride() { stride = static_cast<int64_t>((GetRowByteCount() + 3) & ~uint64_t(3)); }

bool LImageFormat::IsValid() const
{
    return LPixelFormatBitsPerPixel(format) > 0 && width > 0 && height > 0 && stride > 0 &&
           static_cast<uint64_t>(stride) >= GetRowByteCount();
}

uint64_t LImageFormat::GetRawByteSize() const
{
    int64_t size = 0;
    if (__builtin_mul_overflow(static_cast<int64_t>(height), stride, &size))
        return UINT64_MAX;
    return static_cast<uint64_t>(size);
}

uint64_t LImageFormat::GetByteSize() const
{
    uint64_t size = GetRawByteSize();
    return size <= 0xFFFFFFFFu ? size : 0;
}

bool LImageFormat::FitsUInt32() const { return GetRawByteSize() < 0xFFFFFFFFu; }

bool LImageFormat::FitsInt32() const { return GetRawByteSize() < 0x7FFFFFFFu; }
