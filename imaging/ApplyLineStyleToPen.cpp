// The GDI+ pen of a LineStyle.
#include "imaging/ApplyLineStyleToPen.h"

// Square, round and triangle map to their GDI+ caps; any other code, flat included, gives a flat
// cap.
Gdiplus::LineCap ToGdiplusLineCap(int32_t code)
{
    switch (code) {
    case LineStyle::kCapSquare:
        return Gdiplus::LineCapSquare;
    case LineStyle::kCapRound:
        return Gdiplus::LineCapRound;
    case LineStyle::kCapTriangle:
        return Gdiplus::LineCapTriangle;
    default:
        return Gdiplus::LineCapFlat;
    }
}

// Only round and triangle have their own dash caps; every other code draws dash ends flat.
Gdiplus::DashCap ToGdiplusDashCap(int32_t code)
{
    switch (code) {
    case LineStyle::kDashCapRound:
        return Gdiplus::DashCapRound;
    case LineStyle::kDashCapTriangle:
        return Gdiplus::DashCapTriangle;
    default:
        return Gdiplus::DashCapFlat;
    }
}

// Miter is the fallback, so an unknown join code still gives mitred corners, bounded by the miter
// limit set later.
Gdiplus::LineJoin ToGdiplusLineJoin(int32_t code)
{
    switch (code) {
    case LineStyle::kJoinBevel:
        return Gdiplus::LineJoinBevel;
    case LineStyle::kJoinRound:
        return Gdiplus::LineJoinRound;
    case LineStyle::kJoinMiterClipped:
        return Gdiplus::LineJoinMiterClipped;
    default:
        return Gdiplus::LineJoinMiter;
    }
}

// Custom is passed on like the named styles; its dash lengths are set separately by
// ApplyLineStyleToPen.
Gdiplus::DashStyle ToGdiplusDashStyle(int32_t code)
{
    switch (code) {
    case LineStyle::kDashDash:
        return Gdiplus::DashStyleDash;
    case LineStyle::kDashDot:
        return Gdiplus::DashStyleDot;
    case LineStyle::kDashDashDot:
        return Gdiplus::DashStyleDashDot;
    case LineStyle::kDashDashDotDot:
        return Gdiplus::DashStyleDashDotDot;
    case LineStyle::kDashCustom:
        return Gdiplus::DashStyleCustom;
    default:
        return Gdiplus::DashStyleSolid;
    }
}

void ApplyLineStyleToPen(Gdiplus::Pen& pen, const LineStyle& style)
{
    pen.SetStartCap(ToGdiplusLineCap(style.GetStartCap()));
    pen.SetEndCap(ToGdiplusLineCap(style.GetEndCap()));
    pen.SetDashCap(ToGdiplusDashCap(style.GetDashCap()));
    pen.SetLineJoin(ToGdiplusLineJoin(style.GetLineJoin()));
    pen.SetDashStyle(ToGdiplusDashStyle(style.GetDashStyle()));
    const LArray<float>& dashes = style.GetDashArray();
    // A custom style with an unset or empty dash array sets no pattern, so the pen keeps whatever
    // pattern it already holds.
    if (style.GetDashStyle() == LineStyle::kDashCustom && dashes.IsSet() && dashes.GetCount() > 0)
        pen.SetDashPattern(dashes.GetConstData(), static_cast<INT>(dashes.GetCount()));
    // The miter limit is set whatever the join; GDI+ uses it only for mitred joins.
    pen.SetMiterLimit(style.GetMiterLimit());
}
