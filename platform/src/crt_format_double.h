#pragma once
// The decimal expansion that the runtime's f, e and g conversions print
// from: a double's first 17 significant digits, cut (never rounded) from
// its exact binary value.
#include <cstdint>

namespace winplat {

// magnitude = digits * 10^(exponent - 16) + a rest smaller than one unit of
// the 17th digit. digits lies in [10^16, 10^17); for zero both are 0.
struct DecimalDigits {
    uint64_t digits;
    int exponent;  // power of ten of the first significant digit
};

// The expansion of |value| for any finite value (the sign is ignored).
DecimalDigits CutToDecimalDigits(double value);

// The same in 128-bit integer arithmetic; covers normal values from about
// 1e-16 to 1e48 and returns false for every other one.
bool CutToDecimalDigitsFast(double value, DecimalDigits* out);

// The same from the exact value in big-number arithmetic; any finite value.
DecimalDigits CutToDecimalDigitsExact(double value);

}  // namespace winplat
