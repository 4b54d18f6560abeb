#pragma once
// GDI+ colours of AlphaColours: alpha, red, green, blue.
#include "foundation/LArrayOwner.h"
#include "imaging/AlphaColour.h"
#include "winplat/gdiplus.h"

inline Gdiplus::Color ToGdiplusColour(const AlphaColour& colour)
{
    const Colour& rgb = colour.GetColour();
    return Gdiplus::Color(colour.GetAlpha(), rgb.GetRed(), rgb.GetGreen(), rgb.GetBlue());
}

// count colours into out, a new array; false (out empty) when count is not
// above 0, colours is null or the array cannot be had.
inline bool ToGdiplusColours(const AlphaColour* colours, int count, LArrayOwner<Gdiplus::Color>& out)
{
    if (!colours || count <= 0 || !out.Reallocate(static_cast<uint64_t>(count)))
        return false;
    for (int i = 0; i < count; ++i)
        *out.At(static_cast<uint64_t>(i)) = ToGdiplusColour(colours[i]);
    return true;
}
