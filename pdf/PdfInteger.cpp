/*
 * Writes integers as decimal text into caller buffers without a terminating NUL and returns the
 * byte count.
 */
#include "pdf/PdfInteger.h"

size_t FormatPdfInteger(int64_t value, char* out)
{
    // Unsigned, so that the most negative value has its digits too.
    uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    char digits[kPdfIntegerBytes];
    size_t count = 0;
    // Digits come out lowest first and are reversed into out; the do-while gives 0 its one digit,
    // and -305 yields "-305", length 4.
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    size_t length = 0;
    if (value < 0)
        out[length++] = '-';
    while (count)
        out[length++] = digits[--count];
    return length;
}

size_t FormatPdfOffset(int64_t value, char* out)
{
    if (value < 0 || value > 9999999999)
        return 0;
    for (int i = 9; i >= 0; --i) {
        out[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
    return 10;
}
