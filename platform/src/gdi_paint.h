#pragma once
// Painting into a DC's bitmap, clipped to it. Pixels are 0x00RRGGBB.
#include "gdi_objects.h"

namespace winplat {
namespace gdi {

inline DWORD PixelOf(COLORREF colour)
{
    return (colour & 0xFF) << 16 | (colour & 0xFF00) | (colour >> 16 & 0xFF);
}
inline COLORREF ColourOf(DWORD pixel) { return PixelOf(pixel) & 0xFFFFFF; }

// Fills [left, right) x [top, bottom) with a pixel, clipped to the bitmap.
void FillPixels(Bitmap& bitmap, LONG left, LONG top, LONG right, LONG bottom, DWORD pixel);

}  // namespace gdi
}  // namespace winplat
