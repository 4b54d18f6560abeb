#pragma once
// OptionalColour: an AlphaColour with an is-set flag, as the hooks derive it
// from a brush and a mix. The drawing operations of PdfDocument draw only
// when the flag is non-zero, and write a colour operator only when it is
// exactly 1 (another non-zero value draws in the colour already in effect).
#include <cstdint>

#include "imaging/AlphaColour.h"

class OptionalColour
{
public:
    // Not set; opaque black.
    OptionalColour() = default;
    OptionalColour(const OptionalColour&) = default;
    OptionalColour& operator=(const OptionalColour&) = default;

    int32_t IsSet() const { return isSet; }
    void SetIsSet(int32_t value) { isSet = value; }
    void SetColour(const AlphaColour& value) { colour = value; }
    const AlphaColour& GetColour() const { return colour; }

private:
    int32_t isSet = 0;
    AlphaColour colour;
};
