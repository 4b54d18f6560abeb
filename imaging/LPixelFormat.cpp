#include "imaging/LPixelFormat.h"

int32_t LPixelFormatBitsPerPixel(LPixelFormat format)
{
    switch (format) {
    case LPixelFormat::Bgra32:
    case LPixelFormat::Rgba32:
        return 32;
    case LPixelFormat::Bgr24:
        return 24;
    case LPixelFormat::Rgb565:
    case LPixelFormat::Argb1555:
    case LPixelFormat::Rgb555:
        return 16;
    case LPixelFormat::Packed4:
        return 4;
    case LPixelFormat::Channel8:
        return 8;
    default:
        return 0;
    }
}

int32_t LPixelFormatBytesPerPixel(LPixelFormat format)
{
    switch (format) {
    case LPixelFormat::Bgra32:
    case LPixelFormat::Rgba32:
        return 4;
    case LPixelFormat::Bgr24:
        return 3;
    case LPixelFormat::Rgb565:
    case LPixelFormat::Argb1555:
    case LPixelFormat::Rgb555:
        return 2;
    default:
        return 1;
    }
}

bool LPixelFormatHasBitFields(LPixelFormat format)
{
    return format == LPixelFormat::Rgb565 || format == LPixelFormat::Argb1555 || format == LPixelFormat::Rgba32;
}
