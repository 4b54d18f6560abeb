#pragma once
// The platform's pen object.
#include "gdiplus_object.h"
#include "gdiplus_vector.h"
#include "winplat/gdiplus_flat.h"

class Gdiplus::GpPen
{
public:
    GpPen() = default;
    ~GpPen() { delete brush; }
    GpPen(const GpPen&) = delete;
    GpPen& operator=(const GpPen&) = delete;

    winplat::gdiplus::LiveObject<winplat::gdiplus::Kind::Pen> live;
    REAL width = 1;
    Unit unit = UnitWorld;
    LineCap startCap = LineCapFlat;
    LineCap endCap = LineCapFlat;
    DashCap dashCap = DashCapFlat;
    LineJoin lineJoin = LineJoinMiter;
    REAL miterLimit = 10;
    PenAlignment alignment = PenAlignmentCenter;
    DashStyle dashStyle = DashStyleSolid;
    REAL dashOffset = 0;
    winplat::gdiplus::GpVector<REAL> dashes;  // in multiples of the width
    ARGB color = 0xff000000;
    GpBrush* brush = nullptr;  // owned; null while the pen is a solid colour
};
