// PathGradientDualBrush: an elliptical GDI+ path gradient as an LBrush.
#include "imaging/PathGradientDualBrush.h"

#include <new>

#include "imaging/LGdiplusColour.h"

PathGradientDualBrush::PathGradientDualBrush(const LPointF& centre, const LPointF& offset, float rx, float ry,
                                             const AlphaColour& centreColour, const AlphaColour& surroundColour)
{
    Gdiplus::GraphicsPath ellipse;
    // AddEllipse takes the bounding box: its corner is the centre minus the radii, and its size is
    // twice each radius.
    ellipse.AddEllipse(centre.X() - rx, centre.Y() - ry, 2 * rx, 2 * ry);
    // With std::nothrow, a failed allocation leaves brush unset instead of throwing. The
    // constructor then returns before gdiplusBrush is pointed anywhere.
    brush.Reset(new (std::nothrow) Gdiplus::PathGradientBrush(&ellipse));
    if (!brush.IsSet())
        return;
    // Centre (10, 10) with offset (2, -3) puts the centre point at (8, 13).
    brush.Get()->SetCenterPoint(Gdiplus::PointF(centre.X() - offset.X(), centre.Y() - offset.Y()));
    brush.Get()->SetCenterColor(ToGdiplusColour(centreColour));
    // Reuses the setter, which hands GDI+ a single colour for the boundary.
    SetSurroundColour(surroundColour);
    brush.Get()->SetWrapMode(Gdiplus::WrapModeClamp);
    gdiplusBrush = brush.Get();
}

void PathGradientDualBrush::SetCentreColour(const AlphaColour& colour)
{
    // Each setter checks the brush first, since it may never have been made.
    if (brush.IsSet())
        brush.Get()->SetCenterColor(ToGdiplusColour(colour));
}

void PathGradientDualBrush::SetSurroundColour(const AlphaColour& colour)
{
    if (!brush.IsSet())
        return;
    Gdiplus::Color surround = ToGdiplusColour(colour);
    INT count = 1;
    brush.Get()->SetSurroundColors(&surround, &count);
}

void PathGradientDualBrush::SetPresetBlend(const AlphaColour* colours, const float* positions, int32_t count)
{
    LArrayOwner<Gdiplus::Color> converted;
    // Both the brush and the converted colours are needed before GDI+ is called.
    if (brush.IsSet() && ToGdiplusColours(colours, count, converted))
        brush.Get()->SetInterpolationColors(converted.GetData(), positions, count);
}

void PathGradientDualBrush::SetBlend(const float* factors, const float* positions, int32_t count)
{
    if (brush.IsSet())
        brush.Get()->SetBlend(factors, positions, count);
}
