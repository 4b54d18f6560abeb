#include "pdf/PdfDecimal.h"

#include <cstdint>
#include <cstring>

namespace {

// "00" to "99".
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

}  // namespace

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
    // Below 1e9 the whole part fits in 32 bits and the six decimals in 20:
    // two digits at a time from a table, instead of a 64-bit division each.
    const uint32_t whole = static_cast<uint32_t>(millionths / 1000000);
    uint32_t fraction = static_cast<uint32_t>(millionths % 1000000);
    char digits[kPdfDecimalBytes];
    size_t count = kPdfDecimalBytes;
    for (int i = 0; i < 3; ++i) {
        const uint32_t pair = fraction % 100;
        fraction /= 100;
        digits[--count] = kDigitPairs[2 * pair + 1];
        digits[--count] = kDigitPairs[2 * pair];
    }
    digits[--count] = '.';
    uint32_t rest = whole;
    while (rest >= 100) {
        const uint32_t pair = rest % 100;
        rest /= 100;
        digits[--count] = kDigitPairs[2 * pair + 1];
        digits[--count] = kDigitPairs[2 * pair];
    }
    if (rest >= 10) {
        digits[--count] = kDigitPairs[2 * rest + 1];
        digits[--count] = kDigitPairs[2 * rest];
    } else {
        digits[--count] = static_cast<char>('0' + rest);
    }
    size_t length = 0;
    if (negative)
        out[length++] = '-';
    memcpy(out + length, digits + count, kPdfDecimalBytes - count);
    length += kPdfDecimalBytes - count;
    out[length] = 0;
    return length;
}
