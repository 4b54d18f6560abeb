#pragma once
// LinearGradientDualBrush: an LBrush whose GDI+ form is a linear gradient
// it embeds, from startColour at start to endColour at end. GDI+ must be
// running for the brush's whole life. GDI+ status values stay in the brush
// (GetGdiplusBrush()->GetLastStatus()).
#include <cstdint>

#include "foundation/LPointF.h"
#include "imaging/LBrush.h"
#include "imaging/AlphaColour.h"

class LinearGradientDualBrush : public LBrush
{
public:
    // wrap 1: the gradient mirrors beyond its ends (TileFlipXY); anything
    // else repeats (Tile).
    LinearGradientDualBrush(const LPointF& start, const LPointF& end, const AlphaColour& startColour,
                            const AlphaColour& endColour, int32_t wrap);
    ~LinearGradientDualBrush() override = default;

    void SetColours(const AlphaColour& start, const AlphaColour& end);
    // count colours at count positions (0 to 1) along the line.
    void SetPresetBlend(const AlphaColour* colours, const float* positions, int32_t count);
    // count blend factors at count positions.
    void SetBlend(const float* factors, const float* positions, int32_t count);

private:
    Gdiplus::LinearGradientBrush brush;
};
