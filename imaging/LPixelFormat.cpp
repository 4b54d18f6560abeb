/*
 * Answers the per-format size questions from one table indexed by the enum's code. Codes outside
 * 0..7, None included, get 0 bits and a 1-byte step.
 */
#include "imaging/LPixelFormat.h"

namespace {

struct FormatRow {
    int32_t bitsPerPixel;
    // Packed4 steps one byte even though it holds two pixels per byte.
    int32_t bytesPerPixel;  // the stepping width
};

// By code, 0 to 7.
const FormatRow kRows[8] = {{32, 4}, {24, 3}, {16, 2}, {16, 2}, {16, 2}, {32, 4}, {4, 1}, {8, 1}};

const FormatRow* RowOf(LPixelFormat format)
{
    int32_t code = static_cast<int32_t>(format);
    return code >= 0 && code < 8 ? &kRows[code] : nullptr;
}

}  // namespace

int32_t LPixelFormatBitsPerPixel(LPixelFormat format)
{
    const FormatRow* row = RowOf(format);
    return row ? row->bitsPerPixel : 0;
}

int32_t LPixelFormatBytesPerPixel(LPixelFormat format)
{
    const FormatRow* row = RowOf(format);
    return row ? row->bytesPerPixel : 1;
}

bool LPixelFormatHasBitFields(LPixelFormat format)
{
    return format == LPixelFormat::Rgb565 || format == LPixelFormat::Argb1555 || format == LPixelFormat::Rgba32;
}
