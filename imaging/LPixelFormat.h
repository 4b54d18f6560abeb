#pragma once
// LPixelFormat: the layouts of an LImage's pixels, by their int32 codes.
// Byte order is the order in memory; 16-bit words are little-endian.
//
//   None      -1  no format (the empty header)
//   Bgra32     0  bytes blue, green, red, alpha
//   Bgr24      1  bytes blue, green, red
//   Rgb565     2  red bits 11-15, green bits 5-10, blue bits 0-4
//   Argb1555   3  alpha bit 15, red bits 10-14, green bits 5-9, blue bits 0-4
//   Rgb555     4  as Argb1555; bit 15 carries no meaning when read
//   Rgba32     5  bytes red, green, blue, alpha
//   Packed4    6  two pixels per byte; the content is never interpreted
//   Channel8   7  one byte per pixel, a single channel
#include <cstdint>

enum class LPixelFormat : int32_t {
    None = -1,
    Bgra32 = 0,
    Bgr24 = 1,
    Rgb565 = 2,
    Argb1555 = 3,
    Rgb555 = 4,
    Rgba32 = 5,
    Packed4 = 6,
    Channel8 = 7,
};

// Bits per pixel: 32, 24, 16, 16, 16, 32, 4, 8 for codes 0 to 7; 0 for any
// other value.
int32_t LPixelFormatBitsPerPixel(LPixelFormat format);
// The byte step between two pixels: 4 for Bgra32 and Rgba32, 3 for Bgr24, 2
// for the 16-bit formats, 1 for every other value (Packed4 included).
int32_t LPixelFormatBytesPerPixel(LPixelFormat format);
// True for the formats whose BITMAPINFOHEADER describes the channels with
// colour masks (BI_BITFIELDS): Rgb565, Argb1555 and Rgba32, whose byte order
// is not the one BI_RGB implies.
bool LPixelFormatHasBitFields(LPixelFormat format);
