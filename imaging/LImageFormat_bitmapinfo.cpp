// The BITMAPINFOHEADER of an image's layout, with the masks or the colour
// table that the DIB format needs for it.
#include <cstring>

#include "foundation/LCheckedAlloc.h"
#include "imaging/LImageFormat.h"

namespace {

struct ChannelMasks {
    uint32_t red, green, blue;
};

// BI_BITFIELDS masks: each channel's bits within the little-endian pixel
// value; Rgba32's bytes red, green, blue make red the low byte.
bool GetMasks(LPixelFormat format, ChannelMasks& masks)
{
    switch (format) {
    case LPixelFormat::Rgb565:
        masks = {0xF800, 0x07E0, 0x001F};
        return true;
    case LPixelFormat::Argb1555:
        masks = {0x7C00, 0x03E0, 0x001F};
        return true;
    case LPixelFormat::Rgba32:
        masks = {0x000000FF, 0x0000FF00, 0x00FF0000};
        return true;
    default:
        return false;
    }
}

constexpr uint32_t kChannel8Colours = 256;

}  // namespace

BITMAPINFOHEADER* LImageFormat::MakeBitmapInfoHeader() const
{
    if (!IsValid() || format == LPixelFormat::Packed4)
        return nullptr;
    ChannelMasks masks = {};
    const bool bitFields = LPixelFormatHasBitFields(format) && GetMasks(format, masks);
    const bool colourTable = format == LPixelFormat::Channel8;
    size_t size = sizeof(BITMAPINFO);
    if (bitFields)
        size = sizeof(BITMAPINFOHEADER) + sizeof masks;
    else if (colourTable)
        size = sizeof(BITMAPINFOHEADER) + kChannel8Colours * sizeof(RGBQUAD);
    unsigned char* block = LNewArray<unsigned char>(size);
    if (!block)
        return nullptr;
    std::memset(block, 0, size);

    LImageFormat computed = *this;
    computed.ComputeStride();
    BITMAPINFOHEADER* header = reinterpret_cast<BITMAPINFOHEADER*>(block);
    header->biSize = sizeof(BITMAPINFOHEADER);
    header->biWidth = width;
    header->biHeight = bottomUp ? height : -height;
    header->biPlanes = 1;
    header->biBitCount = static_cast<WORD>(LPixelFormatBitsPerPixel(format));
    header->biCompression = bitFields ? BI_BITFIELDS : BI_RGB;
    header->biSizeImage = static_cast<DWORD>(computed.GetByteSize());
    if (bitFields) {
        std::memcpy(block + sizeof(BITMAPINFOHEADER), &masks, sizeof masks);
    } else if (colourTable) {
        // The iterators read a Channel8 byte as blue with no green or red.
        RGBQUAD* colours = reinterpret_cast<RGBQUAD*>(block + sizeof(BITMAPINFOHEADER));
        for (uint32_t i = 0; i < kChannel8Colours; ++i)
            colours[i].rgbBlue = static_cast<BYTE>(i);
    }
    return header;
}

void LImageFormat::FreeBitmapInfoHeader(BITMAPINFOHEADER* header)
{
    delete[] reinterpret_cast<unsigned char*>(header);
}
