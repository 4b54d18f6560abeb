#pragma once
// LImageFormat: the header of an image, which says how its pixels lie in
// memory. A value type, copied field by field, passed by value wherever only
// the layout matters.
//
// The empty header is {None, 0 x 0, no resolution, stride 0, top-down}. A
// header made from a format and a width gets the stride of its rows: width x
// bits per pixel in whole bytes (a partial byte counting as one), rounded up
// to a multiple of 4, computed in 64 bits.
#include <cstdint>

#include "imaging/LPixelFormat.h"
#include "winplat/gdi_records.h"

class LImageFormat
{
public:
    // The empty header.
    LImageFormat() = default;
    // Resolutions 0 and the stride from ComputeStride.
    LImageFormat(LPixelFormat format, int32_t width, int32_t height, bool bottomUp);

    // Back to the empty header.
    void Clear();
    // Sets stride from format and width by the rule above (0 for a width of
    // 0 or less, and for a format without bits).
    void ComputeStride();

    LPixelFormat GetPixelFormat() const { return format; }
    int32_t GetWidth() const { return width; }
    int32_t GetHeight() const { return height; }
    int64_t GetStride() const { return stride; }
    bool IsBottomUp() const { return bottomUp; }
    int32_t GetResolutionX() const { return resolutionX; }
    int32_t GetResolutionY() const { return resolutionY; }

    // A known format, width and height above 0, and a stride that holds a
    // row's pixels: a negative size or stride never makes a valid header.
    bool IsValid() const;
    // The bytes that hold one row's pixels: width x bits per pixel in whole
    // bytes, a partial byte counting as one; 0 for a width of 0 or less.
    uint64_t GetRowByteCount() const;
    // height x stride, the signed 64-bit product taken unsigned (so a
    // negative size is huge); UINT64_MAX when the product overflows.
    uint64_t GetRawByteSize() const;
    // The raw byte size when it is at most 0xFFFFFFFF, else 0.
    uint64_t GetByteSize() const;
    // Raw byte size below 0xFFFFFFFF: may be allocated.
    bool FitsUInt32() const;
    // Raw byte size below 0x7FFFFFFF: the pixel iterators' offsets are int32.
    bool FitsInt32() const;

    bool HasSamePixelFormat(const LImageFormat& other) const { return format == other.format; }
    bool HasSameSize(const LImageFormat& other) const { return width == other.width && height == other.height; }

    // A Windows BITMAPINFOHEADER for these pixels, in a block the caller
    // frees with FreeBitmapInfoHeader: biHeight negative for a top-down
    // image, biSizeImage the byte size at the computed stride, no
    // resolution. Rgb565, Argb1555 and Rgba32 are BI_BITFIELDS with the red,
    // green and blue masks after the 40 bytes (52 in all); Channel8 carries
    // the 256-entry colour table that shows its byte as the iterators read
    // it (blue 0 to 255); the other 16- to 32-bit formats are BI_RGB with
    // room for one unwritten colour entry (44 bytes). Null for Packed4,
    // whose content has no colours, for a header that is not valid, and when
    // the block cannot be had.
    BITMAPINFOHEADER* MakeBitmapInfoHeader() const;
    static void FreeBitmapInfoHeader(BITMAPINFOHEADER* header);

    LPixelFormat format = LPixelFormat::None;
    int32_t width = 0;
    int32_t height = 0;
    int32_t resolutionX = 0;  // pixels per metre; 0 = not set
    int32_t resolutionY = 0;
    int64_t stride = 0;  // bytes from one memory row to the next
    bool bottomUp = false;  // the first memory row is the picture's bottom row
};
