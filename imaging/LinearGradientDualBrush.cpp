// LinearGradientDualBrush: a linear GDI+ gradient as an LBrush.
#include "imaging/LinearGradientDualBrush.h"

#include "imaging/LGdiplusColour.h"

// The GDI+ brush is built in the initializer list from the points and from colours converted to
// GDI+ form. The body then sets its wrap mode.
LinearGradientDualBrush::LinearGradientDualBrush(const LPointF& start, const LPointF& end,
                                                 const AlphaColour& startColour, const AlphaColour& endColour,
                                                 int32_t wrap)
    : brush(Gdiplus::PointF(start.X(), start.Y()), Gdiplus::PointF(end.X(), end.Y()), ToGdiplusColour(startColour),
            ToGdiplusColour(endColour))
{
    brush.SetWrapMode(wrap == 1 ? Gdiplus::WrapModeTileFlipXY : Gdiplus::WrapModeTile);
    // The base's GDI+ pointer points into this object, so it is valid only while this brush lives.
    gdiplusBrush = &brush;
}

void LinearGradientDualBrush::SetColours(const AlphaColour& start, const AlphaColour& end)
{
    brush.SetLinearColors(ToGdiplusColour(start), ToGdiplusColour(end));
}

void LinearGradientDualBrush::SetPresetBlend(const AlphaColour* colours, const float* positions, int32_t count)
{
    LArrayOwner<Gdiplus::Color> converted;
    // If the conversion fails, GDI+ is not called and the interpolation colours stay as they were.
    if (ToGdiplusColours(colours, count, converted))
        brush.SetInterpolationColors(converted.GetData(), positions, count);
}

void LinearGradientDualBrush::SetBlend(const float* factors, const float* positions, int32_t count)
{
    brush.SetBlend(factors, positions, count);
}
