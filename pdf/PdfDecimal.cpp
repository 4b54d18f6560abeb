#include "pdf/PdfDecimal.h"

#include <cstdint>
#include <cstring>

size_t FormatPdfDecimal(double value, char* out)
{
    if (!(value > -1e9 && value < 1e9))
        return 0;
    uint64_t bits;
    memcpy(&bits, &value, sizeof bits);
    const bool negative = (bits >> 63) != 0;
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    uint64_t millionths = 0;
    if (biased != 0) {
        // Below 1e9 the runtime's 17 significant digits reach past the
        // seventh decimal, so its rounding at the sixth depends only on the
        // exact value's seventh decimal: floor(|value| x 10^7), taken exactly
        // from the 53-bit mantissa (the product stays below 2^77).
        const uint64_t mantissa = (bits & ((uint64_t{1} << 52) - 1)) | (uint64_t{1} << 52);
        const int shift = 1075 - biased;  // positive: |value| < 2^30
        const unsigned __int128 scaled = static_cast<unsigned __int128>(mantissa) * 10000000u;
        const uint64_t tenMillionths = shift >= 128 ? 0 : static_cast<uint64_t>(scaled >> shift);
        millionths = tenMillionths / 10 + (tenMillionths % 10 >= 5 ? 1 : 0);
    } else if ((bits << 1) != 0) {
        return 0;  // subnormal
    }
    if (negative && millionths == 0)
        return 0;
    char digits[kPdfDecimalBytes];
    size_t count = 0;
    for (int i = 0; i < 6; ++i) {
        digits[count++] = static_cast<char>('0' + millionths % 10);
        millionths /= 10;
    }
    digits[count++] = '.';
    do {
        digits[count++] = static_cast<char>('0' + millionths % 10);
        millionths /= 10;
    } while (millionths);
    size_t length = 0;
    if (negative)
        out[length++] = '-';
    while (count)
        out[length++] = digits[--count];
    out[length] = 0;
    return length;
}
