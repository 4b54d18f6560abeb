#pragma once
// AlphaColour: a Colour with an alpha byte; 255 is opaque. The PDF writer
// draws any other alpha through an ExtGState of its own.
#include "imaging/Colour.h"

class AlphaColour
{
public:
    static constexpr BYTE kOpaque = 255;

    // Opaque black.
    AlphaColour() = default;
    AlphaColour(const Colour& colour, BYTE alpha) : colour(colour), alpha(alpha) {}
    AlphaColour(const AlphaColour&) = default;
    AlphaColour& operator=(const AlphaColour&) = default;

    const Colour& GetColour() const { return colour; }
    BYTE GetAlpha() const { return alpha; }

private:
    Colour colour;
    BYTE alpha = kOpaque;
};
