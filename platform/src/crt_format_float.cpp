// Floating-point conversions: f, e, E, g and G. Every digit printed comes
// from the cut 17-digit expansion, rounded half away from zero at the last
// digit asked for; positions beyond the 17th digit print as 0, so no
// precision needs a buffer of its own size. Infinities and NaNs print in the
// older Windows runtime's marks ("1.#INF00", "-1.#IND00", ...).
#include <cstring>

#include "crt_format_double.h"
#include "crt_format_spec.h"

namespace winplat {
namespace {

constexpr int kExpansionDigits = 17;

constexpr uint64_t kPowersOfTen[] = {
    1ull,
    10ull,
    100ull,
    1000ull,
    10000ull,
    100000ull,
    1000000ull,
    10000000ull,
    100000000ull,
    1000000000ull,
    10000000000ull,
    100000000000ull,
    1000000000000ull,
    10000000000000ull,
    100000000000000ull,
    1000000000000000ull,
    10000000000000000ull,
    100000000000000000ull,
};

// The value as printed: the kept significant digits, their count and the
// power of ten of the first; a zero result has no digits. Digits below the
// kept ones are 0.
struct RoundedDigits {
    uint64_t digits = 0;
    int count = 0;
    int lead = 0;
    char text[kExpansionDigits + 1];  // the digits as ASCII, count of them
};

// Keeps `keep` significant digits of the expansion (any number: none or
// fewer leave zero or a carry, more than 17 keep all 17).
void RoundDigits(const DecimalDigits& expansion, int64_t keep, RoundedDigits* out)
{
    out->digits = 0;
    out->count = 0;
    out->lead = 0;
    if (expansion.digits == 0 || keep < 0)
        return;
    uint64_t digits;
    int count;
    int lead = expansion.exponent;
    if (keep >= kExpansionDigits) {
        digits = expansion.digits;
        count = kExpansionDigits;
    } else {
        uint64_t unit = kPowersOfTen[kExpansionDigits - keep];
        digits = expansion.digits / unit;
        if (expansion.digits % unit >= unit / 2)  // half away from zero
            ++digits;
        count = static_cast<int>(keep);
        if (digits == 0)
            return;
        if (digits == kPowersOfTen[count]) {  // 99..9 rounded up to 100..0
            digits = kPowersOfTen[count == 0 ? 0 : count - 1];
            ++lead;
            if (count == 0)
                count = 1;
        }
    }
    out->digits = digits;
    out->count = count;
    out->lead = lead;
    // Two digits a step: this sits on the path of every coordinate.
    static const char kPairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    int i = count;
    for (; i >= 2; i -= 2, digits /= 100) {
        const char* pair = kPairs + 2 * (digits % 100);
        out->text[i - 2] = pair[0];
        out->text[i - 1] = pair[1];
    }
    if (i == 1)
        out->text[0] = static_cast<char>('0' + digits);
}

// The number of digits left when trailing zeros are dropped (1 for zero).
int SignificantDigits(const RoundedDigits& r)
{
    if (r.count == 0)
        return 1;
    int count = r.count;
    while (count > 1 && r.text[count - 1] == '0')
        --count;
    return count;
}

// The digits at the decimal positions high down to low (10^high ... 10^low).
template <typename CharT>
void PutPositions(FormatSink<CharT>* sink, const RoundedDigits& r, int64_t high, int64_t low)
{
    if (high < low)
        return;
    if (r.count == 0) {
        sink->PutRepeat('0', static_cast<size_t>(high - low + 1));
        return;
    }
    const int64_t top = r.lead;
    const int64_t bottom = r.lead - r.count + 1;
    int64_t position = high;
    if (position > top) {  // zeros above the digits
        int64_t stop = top > low - 1 ? top : low - 1;
        sink->PutRepeat('0', static_cast<size_t>(position - stop));
        position = stop;
    }
    if (position >= low && position >= bottom) {
        int64_t stop = bottom > low ? bottom : low;
        sink->PutAscii(r.text + (top - position), static_cast<size_t>(position - stop + 1));
        position = stop - 1;
    }
    if (position >= low)  // zeros below them
        sink->PutRepeat('0', static_cast<size_t>(position - low + 1));
}

// Fixed notation with `precision` decimals.
template <typename CharT>
void PutFixed(FormatSink<CharT>* sink, const FormatSpec& spec, char sign, const RoundedDigits& r,
              int64_t precision)
{
    int64_t integer_top = r.count != 0 && r.lead > 0 ? r.lead : 0;
    bool point = precision > 0 || spec.alt;
    size_t length = (sign ? 1 : 0) + static_cast<size_t>(integer_top + 1) + (point ? 1 : 0) +
                    static_cast<size_t>(precision);
    Padding padding = PadToWidth(spec, length, true);
    sink->PutRepeat(' ', padding.spaces_before);
    if (sign)
        sink->Put(static_cast<CharT>(sign));
    sink->PutRepeat('0', padding.zeros);
    PutPositions(sink, r, integer_top, 0);
    if (point)
        sink->Put(static_cast<CharT>('.'));
    PutPositions(sink, r, -1, -precision);
    sink->PutRepeat(' ', padding.spaces_after);
}

// One digit, `precision` decimals and a three-digit exponent ("e+000").
template <typename CharT>
void PutExponential(FormatSink<CharT>* sink, const FormatSpec& spec, char sign, const RoundedDigits& r,
                    int64_t precision, char e)
{
    int exponent = r.count != 0 ? r.lead : 0;
    bool point = precision > 0 || spec.alt;
    // |exponent| <= 324, so three digits always suffice.
    char tail[5] = {e, exponent < 0 ? '-' : '+', 0, 0, 0};
    int magnitude = exponent < 0 ? -exponent : exponent;
    tail[2] = static_cast<char>('0' + magnitude / 100);
    tail[3] = static_cast<char>('0' + magnitude / 10 % 10);
    tail[4] = static_cast<char>('0' + magnitude % 10);
    size_t length = (sign ? 1 : 0) + 1 + (point ? 1 : 0) + static_cast<size_t>(precision) + sizeof tail;
    Padding padding = PadToWidth(spec, length, true);
    sink->PutRepeat(' ', padding.spaces_before);
    if (sign)
        sink->Put(static_cast<CharT>(sign));
    sink->PutRepeat('0', padding.zeros);
    PutPositions(sink, r, exponent, exponent);
    if (point)
        sink->Put(static_cast<CharT>('.'));
    PutPositions(sink, r, static_cast<int64_t>(exponent) - 1, static_cast<int64_t>(exponent) - precision);
    sink->PutAscii(tail, sizeof tail);
    sink->PutRepeat(' ', padding.spaces_after);
}

// Infinities and NaNs as the older Windows runtime prints them: "1.#" and a
// mark, laid out like the digits of a number; the precision only adds zeros
// after the mark (the mark is never cut), e adds "e+000", and g adds zeros
// only with '#'.
template <typename CharT>
void PutSpecial(FormatSink<CharT>* sink, const FormatSpec& spec, char sign, uint64_t bits)
{
    const uint64_t fraction = bits & ((1ull << 52) - 1);
    const uint64_t quiet_bit = 1ull << 51;
    const char* mark = "1.#INF";
    if (fraction != 0) {
        if (!(fraction & quiet_bit))
            mark = "1.#SNAN";
        else if (sign == '-' && fraction == quiet_bit)  // the processor's default NaN
            mark = "1.#IND";
        else
            mark = "1.#QNAN";
    }
    const size_t mark_length = std::strlen(mark);
    const size_t mark_decimals = mark_length - 2;
    const int conversion = spec.conversion;
    const bool general = conversion == 'g' || conversion == 'G';
    int64_t decimals = spec.precision < 0 ? 6 : spec.precision;
    if (general)
        decimals = spec.alt ? (decimals == 0 ? 0 : decimals - 1) : 0;
    size_t zeros = static_cast<size_t>(decimals) > mark_decimals ? static_cast<size_t>(decimals) - mark_decimals : 0;
    const bool exponential = conversion == 'e' || conversion == 'E';
    const char tail[5] = {static_cast<char>(conversion == 'E' ? 'E' : 'e'), '+', '0', '0', '0'};
    size_t length = (sign ? 1 : 0) + mark_length + zeros + (exponential ? sizeof tail : 0);
    Padding padding = PadToWidth(spec, length, true);
    sink->PutRepeat(' ', padding.spaces_before);
    if (sign)
        sink->Put(static_cast<CharT>(sign));
    sink->PutRepeat('0', padding.zeros);
    sink->PutAscii(mark, mark_length);
    sink->PutRepeat('0', zeros);
    if (exponential)
        sink->PutAscii(tail, sizeof tail);
    sink->PutRepeat(' ', padding.spaces_after);
}

}  // namespace

template <typename CharT>
void FormatFloat(FormatSink<CharT>* sink, const FormatSpec& spec, double value)
{
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    char sign = 0;
    if (bits >> 63)
        sign = '-';
    else if (spec.plus)
        sign = '+';
    else if (spec.space)
        sign = ' ';
    if (((bits >> 52) & 0x7FF) == 0x7FF) {
        PutSpecial(sink, spec, sign, bits);
        return;
    }

    const DecimalDigits expansion = CutToDecimalDigits(value);
    const int conversion = spec.conversion;
    RoundedDigits r;
    if (conversion == 'f') {
        int64_t precision = spec.precision < 0 ? 6 : spec.precision;
        RoundDigits(expansion, expansion.exponent + 1 + precision, &r);
        PutFixed(sink, spec, sign, r, precision);
        return;
    }
    const char e = conversion == 'E' || conversion == 'G' ? 'E' : 'e';
    if (conversion == 'e' || conversion == 'E') {
        int64_t precision = spec.precision < 0 ? 6 : spec.precision;
        RoundDigits(expansion, precision + 1, &r);
        PutExponential(sink, spec, sign, r, precision, e);
        return;
    }

    // g: the C rules, over the same digits. P significant digits; the
    // exponent X after rounding chooses e (X < -4 or X >= P) or f; without
    // '#' trailing zeros and a bare point are dropped.
    int64_t significant = spec.precision < 0 ? 6 : (spec.precision == 0 ? 1 : spec.precision);
    RoundDigits(expansion, significant, &r);
    int exponent = r.count != 0 ? r.lead : 0;
    int64_t shown = spec.alt ? significant : SignificantDigits(r);
    if (exponent < -4 || exponent >= significant) {
        PutExponential(sink, spec, sign, r, shown - 1, e);
    } else {
        int64_t decimals = shown - 1 - exponent;
        PutFixed(sink, spec, sign, r, decimals > 0 ? decimals : 0);
    }
}

template void FormatFloat<char>(FormatSink<char>*, const FormatSpec&, double);
template void FormatFloat<char16_t>(FormatSink<char16_t>*, const FormatSpec&, double);

}  // namespace winplat
