#pragma once
// PathGradientDualBrush: an LBrush whose GDI+ form is a gradient over the
// ellipse of radii rx, ry around centre, from centreColour at the centre
// point (centre - offset) to surroundColour at the ellipse, clamped beyond
// it. The GDI+ brush is owned; when it cannot be made the brush has no GDI+
// form and the setters do nothing. GDI+ must be running for the brush's
// whole life.
#include <cstdint>

#include "foundation/LOwner.h"
#include "foundation/LPointF.h"
#include "imaging/LBrush.h"
#include "imaging/AlphaColour.h"

class PathGradientDualBrush : public LBrush
{
public:
    PathGradientDualBrush(const LPointF& centre, const LPointF& offset, float rx, float ry,
                          const AlphaColour& centreColour, const AlphaColour& surroundColour);
    ~PathGradientDualBrush() override = default;

    void SetCentreColour(const AlphaColour& colour);
    // One colour for the whole boundary.
    void SetSurroundColour(const AlphaColour& colour);
    void SetPresetBlend(const AlphaColour* colours, const float* positions, int32_t count);
    void SetBlend(const float* factors, const float* positions, int32_t count);

private:
    LOwner<Gdiplus::PathGradientBrush> brush;
};
