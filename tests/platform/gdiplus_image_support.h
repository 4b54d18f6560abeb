#pragma once
// Pictures for the GDI+ bitmap and encoder tests: a reference picture laid
// out in memory in any bitmap format, the colours a lossless reader should
// find, and the encoder CLSIDs looked up as the system looks them up.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "winplat/gdiplus.h"

namespace vtest {

struct Rgba {
    int r, g, b, a;
};

// Smooth ramps in every channel with a hard-edged block, and an alpha that
// runs through 0, half and full: a picture where a wrong channel order, a
// flipped row order or a lost alpha shows.
inline Rgba ReferencePixel(int x, int y, int width, int height)
{
    Rgba p;
    p.r = x * 255 / (width > 1 ? width - 1 : 1);
    p.g = y * 255 / (height > 1 ? height - 1 : 1);
    p.b = ((x + y) * 7) & 0xff;
    if (x >= width / 4 && x < width / 2 && y >= height / 4 && y < height / 2)
        p.r = 250, p.g = 20, p.b = 40;
    p.a = y < height / 3 ? 255 : y < 2 * height / 3 ? 128 : (x % 2 ? 255 : 0);
    return p;
}

inline int Scale(int value, int to) { return static_cast<int>(std::lround(value * double(to) / 255.0)); }
inline int Widen(int value, int from) { return static_cast<int>(std::lround(value * 255.0 / from)); }

// A picture's pixels in one format, as a caller would hand them to
// GdipCreateBitmapFromScan0: top-down with a positive stride, or bottom-up
// with scan0 at the last memory row and a negative stride. Rows carry
// `padding` extra bytes (a multiple of 4).
struct PixelMemory {
    std::vector<BYTE> bytes;
    BYTE* scan0 = nullptr;
    INT stride = 0;
};

inline void StorePixel(Gdiplus::PixelFormat format, const Rgba& p, BYTE* d)
{
    using namespace Gdiplus;
    auto word = [&](unsigned w) {
        d[0] = static_cast<BYTE>(w);
        d[1] = static_cast<BYTE>(w >> 8);
    };
    switch (format) {
    case PixelFormat24bppRGB:
        d[0] = p.b, d[1] = p.g, d[2] = p.r;
        break;
    case PixelFormat32bppRGB:
        d[0] = p.b, d[1] = p.g, d[2] = p.r, d[3] = 0x5a;  // the unused byte is never read
        break;
    case PixelFormat32bppARGB:
        d[0] = p.b, d[1] = p.g, d[2] = p.r, d[3] = p.a;
        break;
    case PixelFormat32bppPARGB:
        d[0] = p.b * p.a / 255, d[1] = p.g * p.a / 255, d[2] = p.r * p.a / 255, d[3] = p.a;
        break;
    case PixelFormat16bppRGB565:
        word((Scale(p.r, 31) << 11) | (Scale(p.g, 63) << 5) | Scale(p.b, 31));
        break;
    case PixelFormat16bppRGB555:
        word(0x8000 | (Scale(p.r, 31) << 10) | (Scale(p.g, 31) << 5) | Scale(p.b, 31));  // bit 15 is not read
        break;
    case PixelFormat16bppARGB1555:
        word((p.a >= 128 ? 0x8000 : 0) | (Scale(p.r, 31) << 10) | (Scale(p.g, 31) << 5) | Scale(p.b, 31));
        break;
    default:
        ADD_FAILURE() << "no layout for format " << format;
    }
}

inline PixelMemory MakeMemory(Gdiplus::PixelFormat format, int width, int height, bool bottomUp = false,
                              int padding = 0)
{
    PixelMemory memory;
    int bytesPerPixel = static_cast<int>(Gdiplus::GetPixelFormatSize(format)) / 8;
    int rowBytes = ((width * bytesPerPixel + 3) & ~3) + padding;
    memory.bytes.assign(static_cast<size_t>(rowBytes) * height, 0xcd);
    for (int y = 0; y < height; ++y) {
        int memoryRow = bottomUp ? height - 1 - y : y;
        BYTE* row = memory.bytes.data() + static_cast<size_t>(memoryRow) * rowBytes;
        for (int x = 0; x < width; ++x)
            StorePixel(format, ReferencePixel(x, y, width, height), row + x * bytesPerPixel);
    }
    memory.stride = bottomUp ? -rowBytes : rowBytes;
    memory.scan0 = bottomUp ? memory.bytes.data() + static_cast<size_t>(height - 1) * rowBytes : memory.bytes.data();
    return memory;
}

// What a reader of a lossless file should find for a reference pixel stored
// in `format`: the stored channels widened back to 8 bits; alpha only for
// formats that have it (255 elsewhere).
inline Rgba ExpectedPixel(Gdiplus::PixelFormat format, const Rgba& p)
{
    using namespace Gdiplus;
    switch (format) {
    case PixelFormat24bppRGB:
    case PixelFormat32bppRGB:
        return {p.r, p.g, p.b, 255};
    case PixelFormat32bppARGB:
        return p;
    case PixelFormat32bppPARGB: {
        // Premultiplying keeps (c a / 255) of each channel; unpremultiplying
        // may come back one step off, and a transparent pixel is black.
        if (p.a == 0)
            return {0, 0, 0, 0};
        return p;
    }
    case PixelFormat16bppRGB565:
        return {Widen(Scale(p.r, 31), 31), Widen(Scale(p.g, 63), 63), Widen(Scale(p.b, 31), 31), 255};
    case PixelFormat16bppRGB555:
        return {Widen(Scale(p.r, 31), 31), Widen(Scale(p.g, 31), 31), Widen(Scale(p.b, 31), 31), 255};
    case PixelFormat16bppARGB1555:
        return {Widen(Scale(p.r, 31), 31), Widen(Scale(p.g, 31), 31), Widen(Scale(p.b, 31), 31),
                p.a >= 128 ? 255 : 0};
    default:
        return p;
    }
}

// The encoder whose FormatDescription is `description`, as the imaging
// library finds it; GUID_NULL when the list has none.
inline CLSID EncoderClsid(const char16_t* description)
{
    UINT count = 0, size = 0;
    if (Gdiplus::GetImageEncodersSize(&count, &size) != Gdiplus::Ok)
        return GUID_NULL;
    std::vector<uint64_t> block((size + 7) / 8);  // 8-byte aligned for the records
    auto* codecs = reinterpret_cast<Gdiplus::ImageCodecInfo*>(block.data());
    if (Gdiplus::GetImageEncoders(count, size, codecs) != Gdiplus::Ok)
        return GUID_NULL;
    for (UINT i = 0; i < count; ++i) {
        if (std::u16string(codecs[i].FormatDescription) == description)
            return codecs[i].Clsid;
    }
    return GUID_NULL;
}

inline const char* FormatName(Gdiplus::PixelFormat format)
{
    using namespace Gdiplus;
    switch (format) {
    case PixelFormat24bppRGB: return "24bppRGB";
    case PixelFormat32bppRGB: return "32bppRGB";
    case PixelFormat32bppARGB: return "32bppARGB";
    case PixelFormat32bppPARGB: return "32bppPARGB";
    case PixelFormat16bppRGB565: return "16bppRGB565";
    case PixelFormat16bppRGB555: return "16bppRGB555";
    case PixelFormat16bppARGB1555: return "16bppARGB1555";
    default: return "other";
    }
}

}  // namespace vtest
