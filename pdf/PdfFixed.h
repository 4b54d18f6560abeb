#pragma once
// Signed 16.16 fixed-point values (glyph outlines) to and from doubles.
#include <cmath>
#include <cstdint>

// (v >> 16) + (v & 0xFFFF) / 65536.0: the integer part is the arithmetic
// shift, the fraction always adds.
inline double FixedToDouble(int32_t value) { return (value >> 16) + (value & 0xFFFF) / 65536.0; }

// The value whose integer part is (int16) floor(x) and whose fraction is
// (uint16) ((x - floor(x)) x 65536).
inline int32_t DoubleToFixed(double x)
{
    double whole = std::floor(x);
    uint16_t fraction = static_cast<uint16_t>(std::fabs(x - whole) * 65536.0);
    // The integer part wraps to 16 bits; a value outside int32 (or not a
    // number) is taken as 0 rather than converted undefinedly.
    int32_t wide = whole > -2147483648.0 && whole < 2147483648.0 ? static_cast<int32_t>(whole) : 0;
    int16_t integer = static_cast<int16_t>(wide);
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint16_t>(integer)) << 16 | fraction);
}
