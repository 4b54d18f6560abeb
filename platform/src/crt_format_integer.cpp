// Integer conversions: d, i, u, o, x, X and p, with the C rules for flags,
// width and precision; p prints all 16 hexadecimal digits, uppercase and
// without prefix, as the 64-bit Windows runtime does.
#include "crt_format_spec.h"

namespace winplat {
namespace {

// Digits of magnitude in the conversion's base, written backwards from end;
// returns the first. Zero has no digits here (the precision decides).
char* WriteDigits(uint64_t magnitude, int conversion, char* end)
{
    char* p = end;
    if (conversion == 'o') {
        for (; magnitude; magnitude >>= 3)
            *--p = static_cast<char>('0' + (magnitude & 7));
    } else if (conversion == 'x' || conversion == 'X' || conversion == 'p') {
        const char* hex = conversion == 'x' ? "0123456789abcdef" : "0123456789ABCDEF";
        for (; magnitude; magnitude >>= 4)
            *--p = hex[magnitude & 15];
    } else {
        for (; magnitude; magnitude /= 10)
            *--p = static_cast<char>('0' + magnitude % 10);
    }
    return p;
}

}  // namespace

template <typename CharT>
void FormatInteger(FormatSink<CharT>* sink, const FormatSpec& spec, uint64_t magnitude, bool negative)
{
    const int conversion = spec.conversion;
    const bool pointer = conversion == 'p';
    char buffer[24];  // 2^64 - 1 has 22 octal digits
    char* end = buffer + sizeof buffer;
    char* first = WriteDigits(magnitude, conversion, end);
    size_t digit_count = static_cast<size_t>(end - first);

    size_t min_digits = 1;
    if (pointer)
        min_digits = 16;
    else if (spec.precision >= 0)
        min_digits = static_cast<size_t>(spec.precision);
    size_t zeros = min_digits > digit_count ? min_digits - digit_count : 0;
    if (conversion == 'o' && spec.alt && zeros == 0 && (digit_count == 0 || *first != '0'))
        zeros = 1;

    char prefix[2];
    size_t prefix_length = 0;
    if (conversion == 'd' || conversion == 'i') {
        if (negative)
            prefix[prefix_length++] = '-';
        else if (spec.plus)
            prefix[prefix_length++] = '+';
        else if (spec.space)
            prefix[prefix_length++] = ' ';
    } else if ((conversion == 'x' || conversion == 'X') && spec.alt && magnitude != 0) {
        prefix[prefix_length++] = '0';
        prefix[prefix_length++] = static_cast<char>(conversion);
    }

    // A precision turns the '0' flag off, as in C.
    bool zeros_allowed = spec.precision < 0 && !pointer;
    Padding padding = PadToWidth(spec, prefix_length + zeros + digit_count, zeros_allowed);
    sink->PutRepeat(' ', padding.spaces_before);
    sink->PutAscii(prefix, prefix_length);
    sink->PutRepeat('0', padding.zeros + zeros);
    sink->PutAscii(first, digit_count);
    sink->PutRepeat(' ', padding.spaces_after);
}

template void FormatInteger<char>(FormatSink<char>*, const FormatSpec&, uint64_t, bool);
template void FormatInteger<char16_t>(FormatSink<char16_t>*, const FormatSpec&, uint64_t, bool);

}  // namespace winplat
