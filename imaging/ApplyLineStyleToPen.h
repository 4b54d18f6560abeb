#pragma once
// The GDI+ pen of a LineStyle: caps, dash cap, join, dash style, the custom
// dash pattern and the miter limit. The dash offset is not passed on.
#include <cstdint>

#include "imaging/LineStyle.h"
#include "winplat/gdiplus.h"

// LineStyle codes to GDI+ values; a code outside the style's table gives
// the first value (flat, miter, solid).
Gdiplus::LineCap ToGdiplusLineCap(int32_t code);
Gdiplus::DashCap ToGdiplusDashCap(int32_t code);
Gdiplus::LineJoin ToGdiplusLineJoin(int32_t code);
Gdiplus::DashStyle ToGdiplusDashStyle(int32_t code);

// Sets, in this order, start cap, end cap, dash cap, line join, dash style,
// the dash pattern (custom style with a non-empty dash array only) and the
// miter limit.
void ApplyLineStyleToPen(Gdiplus::Pen& pen, const LineStyle& style);
