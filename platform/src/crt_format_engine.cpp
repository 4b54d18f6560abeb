// The format walk and the argument reads. Text and character conversions
// are laid out here; numbers go to the integer and floating converters.
// Text between narrow and wide maps bytes 1:1 to U+0000..U+00FF and units
// above U+00FF to '?'.
#include "crt_format_engine.h"

#include <climits>
#include <cstdint>

#include "crt_format_spec.h"

namespace winplat {
namespace {

// Saturates at INT_MAX instead of overflowing. For 214748364 and digit 8 the limit is (2147483647
// - 8) / 10 = 214748363, so the result is INT_MAX.
int AddDigit(int value, int digit)
{
    return value > (INT_MAX - digit) / 10 ? INT_MAX : value * 10 + digit;
}

template <typename CharT>
bool IsDigit(CharT c)
{
    // Compares against ASCII digits, which works for char and char16_t alike.
    return c >= '0' && c <= '9';
}

// Reads the flags, width, precision and size prefix after a '%' and the
// conversion character; returns what follows it, or null when the format
// ends first.
template <typename CharT>
const CharT* ParseSpec(const CharT* p, FormatSpec* spec, va_list* args)
{
    // Flags may come in any order and may repeat.
    for (;; ++p) {
        if (*p == '-')
            spec->left = true;
        else if (*p == '+')
            spec->plus = true;
        else if (*p == ' ')
            spec->space = true;
        else if (*p == '#')
            spec->alt = true;
        else if (*p == '0')
            spec->zero = true;
        else
            break;
    }
    if (*p == '*') {
        int width = va_arg(*args, int);
        if (width < 0) {  // a negative width is the '-' flag
            spec->left = true;
            // INT_MIN cannot be negated, so it becomes INT_MAX.
            width = width == INT_MIN ? INT_MAX : -width;
        }
        spec->width = width;
        ++p;
    } else {
        for (; IsDigit(*p); ++p)
            spec->width = AddDigit(spec->width, *p - '0');
    }
    if (*p == '.') {
        ++p;
        if (*p == '*') {
            int precision = va_arg(*args, int);
            spec->precision = precision < 0 ? -1 : precision;  // negative: as if none
            ++p;
        } else {
            // A '.' without digits means precision 0, as in "%.f".
            spec->precision = 0;
            for (; IsDigit(*p); ++p)
                spec->precision = AddDigit(spec->precision, *p - '0');
        }
    }
    // "l" is 32-bit, as on Windows. "I32" and "I64" are explicit sizes, and a bare "I" is
    // pointer-sized, read as 64-bit.
    switch (*p) {
    case 'h':
        spec->size = p[1] == 'h' ? FormatSize::kChar : FormatSize::kShort;
        p += p[1] == 'h' ? 2 : 1;
        break;
    case 'l':
        spec->size = p[1] == 'l' ? FormatSize::kLong64 : FormatSize::kLong32;
        p += p[1] == 'l' ? 2 : 1;
        break;
    case 'I':
        if (p[1] == '3' && p[2] == '2') {
            spec->size = FormatSize::kLong32;
            p += 3;
        } else if (p[1] == '6' && p[2] == '4') {
            spec->size = FormatSize::kLong64;
            p += 3;
        } else {
            spec->size = FormatSize::kLong64;  // pointer-sized
            ++p;
        }
        break;
    case 'L':
    case 'z':
    case 't':
    case 'j':
        spec->size = FormatSize::kLong64;
        ++p;
        break;
    case 'w':
        spec->size = FormatSize::kWide;
        ++p;
        break;
    default:
        break;
    }
    // If the format ends right after the spec, the result is null and Walk refuses the format.
    if (*p == 0)
        return nullptr;
    // A wide unit at 0x80 or above becomes 0, and a narrow byte above 0x7F comes out negative.
    // Neither matches a case in FormatOne, so both are refused.
    spec->conversion = *p < 0x80 ? static_cast<int>(*p) : 0;
    return p + 1;
}

// Short and char arguments arrive promoted to int, so they are read as int and narrowed. "l" and
// "w" fall to the default and read an int.
int64_t ReadSigned(FormatSize size, va_list* args)
{
    switch (size) {
    case FormatSize::kLong64:
        return va_arg(*args, long long);
    case FormatSize::kShort:
        return static_cast<short>(va_arg(*args, int));
    case FormatSize::kChar:
        return static_cast<signed char>(va_arg(*args, int));
    default:
        return va_arg(*args, int);
    }
}

uint64_t ReadUnsigned(FormatSize size, va_list* args)
{
    switch (size) {
    case FormatSize::kLong64:
        return va_arg(*args, unsigned long long);
    case FormatSize::kShort:
        return static_cast<unsigned short>(va_arg(*args, unsigned int));
    case FormatSize::kChar:
        return static_cast<unsigned char>(va_arg(*args, unsigned int));
    default:
        return va_arg(*args, unsigned int);
    }
}

// Whether a text or character argument is wide: "h" says narrow, "l" and
// "w" wide; otherwise s and c take the format's own kind and S and C the
// other one.
bool IsWideArgument(const FormatSpec& spec, bool wide_format)
{
    // In a narrow format %S is wide and %hS is narrow; in a wide format %s is wide.
    if (spec.size == FormatSize::kShort)
        return false;
    if (spec.size == FormatSize::kLong32 || spec.size == FormatSize::kWide)
        return true;
    bool other_kind = spec.conversion == 'S' || spec.conversion == 'C';
    return wide_format != other_kind;
}

void PutUnit(FormatSink<char>* sink, char c) { sink->Put(c); }
// A narrow sink gets '?' for wide units above 0xFF.
void PutUnit(FormatSink<char>* sink, char16_t c) { sink->Put(c <= 0xFF ? static_cast<char>(c) : '?'); }
// Going through unsigned char widens byte 0xE9 to U+00E9 rather than a sign-extended value.
void PutUnit(FormatSink<char16_t>* sink, char c) { sink->Put(static_cast<unsigned char>(c)); }
void PutUnit(FormatSink<char16_t>* sink, char16_t c) { sink->Put(c); }

template <typename SourceT>
size_t TextLength(const SourceT* text, int precision)
{
    size_t limit = precision < 0 ? SIZE_MAX : static_cast<size_t>(precision);
    size_t length = 0;
    // With a precision the text need not be terminated, because the loop stops at the limit.
    while (length < limit && text[length])  // never reads past the precision
        ++length;
    return length;
}

template <typename CharT, typename SourceT>
void PutText(FormatSink<CharT>* sink, const FormatSpec& spec, const SourceT* text, size_t length)
{
    // As on Windows, the '0' flag pads texts with zeros too.
    Padding padding = PadToWidth(spec, length, true);
    // The output order is spaces, zeros, the text, then trailing spaces; PadToWidth decides which
    // counts are nonzero.
    sink->PutRepeat(' ', padding.spaces_before);
    sink->PutRepeat('0', padding.zeros);
    for (size_t i = 0; i < length; ++i)
        PutUnit(sink, text[i]);
    sink->PutRepeat(' ', padding.spaces_after);
}

template <typename CharT, typename SourceT>
void FormatTextArgument(FormatSink<CharT>* sink, const FormatSpec& spec, const SourceT* text)
{
    if (!text) {
        // A null text prints "(null)", cut by the precision too, so "%.3s" gives "(nu".
        static const char kNull[] = "(null)";
        PutText(sink, spec, kNull, TextLength(kNull, spec.precision));
        return;
    }
    PutText(sink, spec, text, TextLength(text, spec.precision));
}

template <typename CharT>
bool FormatOne(FormatSink<CharT>* sink, const FormatSpec& spec, va_list* args)
{
    constexpr bool wide_format = sizeof(CharT) == 2;
    switch (spec.conversion) {
    case '%':
        sink->Put('%');
        return true;
    case 'd':
    case 'i': {
        int64_t value = ReadSigned(spec.size, args);
        // Negating in unsigned arithmetic gives INT64_MIN the magnitude 2^63 without overflow.
        uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
        FormatInteger(sink, spec, magnitude, value < 0);
        return true;
    }
    case 'u':
    case 'o':
    case 'x':
    case 'X':
        FormatInteger(sink, spec, ReadUnsigned(spec.size, args), false);
        return true;
    case 'p':
        FormatInteger(sink, spec, reinterpret_cast<uintptr_t>(va_arg(*args, void*)), false);
        return true;
    case 'f':
    case 'e':
    case 'E':
    case 'g':
    case 'G':
        // "L" names a long double, which is a double on Windows.
        FormatFloat(sink, spec, va_arg(*args, double));
        return true;
    case 'c':
    case 'C': {
        // Character arguments arrive as int; they are truncated to 16 bits for a wide argument and
        // to one byte for a narrow one.
        int value = va_arg(*args, int);
        if (IsWideArgument(spec, wide_format)) {
            char16_t c = static_cast<char16_t>(value);
            PutText(sink, spec, &c, 1);
        } else {
            char c = static_cast<char>(value);
            PutText(sink, spec, &c, 1);
        }
        return true;
    }
    case 's':
    case 'S':
        if (IsWideArgument(spec, wide_format))
            FormatTextArgument(sink, spec, va_arg(*args, const char16_t*));
        else
            FormatTextArgument(sink, spec, va_arg(*args, const char*));
        return true;
    default:  // "%n" among them: writing through an argument is refused
        return false;
    }
}

template <typename CharT>
bool Walk(FormatSink<CharT>* sink, const CharT* format, va_list* args)
{
    const CharT* p = format;
    for (;;) {
        // Each pass copies the literal run up to the next '%', which may be empty; "%%" comes back
        // out through the '%' conversion.
        const CharT* literal = p;
        while (*p && *p != '%')
            ++p;
        sink->PutText(literal, static_cast<size_t>(p - literal));
        if (*p == 0)
            return true;
        FormatSpec spec;
        p = ParseSpec(p + 1, &spec, args);
        // Stops at the first refusal; the output produced so far stays in the sink.
        if (!p || !FormatOne(sink, spec, args))
            return false;
    }
}

}  // namespace

template <typename CharT>
bool FormatToSink(FormatSink<CharT>* sink, const CharT* format, va_list args)
{
    va_list copy;
    va_copy(copy, args);
    // Walk receives a pointer to the copy, so every va_arg in the helpers advances the same
    // position.
    bool ok = Walk(sink, format, &copy);
    va_end(copy);
    return ok;
}

// The template is defined only in this file, so only these two character types can be linked.
template bool FormatToSink<char>(FormatSink<char>*, const char*, va_list);
template bool FormatToSink<char16_t>(FormatSink<char16_t>*, const char16_t*, va_list);

}  // namespace winplat
