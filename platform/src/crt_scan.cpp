// swscanf over UTF-16 texts, with the conversions the system reads.
#include <cstdarg>
#include <cstdint>

#include "winplat/crt_time.h"

namespace {

// Whitespace is the space and the control characters tab through carriage return.
bool IsSpace(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

int DigitValue(char16_t c, int base)
{
    // Letters map to 10 through 35 and anything else to 99, so a single `v < base` test rejects
    // every character that is not a digit of the base: 'f' in base 16 gives 15, 'g' gives 16 and
    // so -1.
    int v = c >= u'0' && c <= u'9' ? c - u'0' : c >= u'a' && c <= u'z' ? c - u'a' + 10 : c >= u'A' && c <= u'Z' ? c - u'A' + 10 : 99;
    return v < base ? v : -1;
}

enum class Size { kShort, kInt, kLong64 };

// Reads an integer at *p (sign, then digits, at most width characters);
// false when no digit came. The value wraps as the runtime's does.
bool ReadInteger(const char16_t*& p, int width, int base, uint64_t* value, bool* negative)
{
    // Counts characters taken against the width; a sign counts too.
    int used = 0;
    *negative = false;
    if (used < width && (*p == u'-' || *p == u'+')) {
        *negative = *p == u'-';
        ++p;
        ++used;
    }
    // Base 0 (%i) follows the text: "017" reads as octal 15 (the leading 0 is read as a digit),
    // and "0x1A" reads as 26. "0x" with no hex digit after it stays octal and stops at the 'x'.
    if (base == 0) {
        base = 10;
        if (used < width && *p == u'0') {
            base = 8;
            if (used + 1 < width && (p[1] == u'x' || p[1] == u'X') && DigitValue(p[2], 16) >= 0) {
                base = 16;
                p += 2;
                used += 2;
            }
        }
    } else if (base == 16 && used + 1 < width && *p == u'0' && (p[1] == u'x' || p[1] == u'X') &&
               DigitValue(p[2], 16) >= 0) {
        p += 2;
        used += 2;
    }
    // Unsigned arithmetic, so overflow wraps modulo 2^64.
    uint64_t v = 0;
    bool any = false;
    while (used < width && DigitValue(*p, base) >= 0) {
        v = v * static_cast<uint64_t>(base) + static_cast<uint64_t>(DigitValue(*p, base));
        ++p;
        ++used;
        any = true;
    }
    *value = v;
    return any;
}

}  // namespace

namespace crt {

int swscanf(const char16_t* text, const char16_t* format, ...)
{
    if (!text || !format)
        return -1;
    va_list args;
    va_start(args, format);
    const char16_t* p = text;
    int stored = 0;
    bool converted = false;
    bool failed = false;
    for (const char16_t* f = format; *f && !failed; ++f) {
        // A whitespace character in the format skips any run of whitespace in the text, including
        // an empty one.
        if (IsSpace(*f)) {
            while (IsSpace(*p))
                ++p;
            continue;
        }
        // A literal character, or "%%" as one '%', must match exactly one text character.
        if (*f != u'%' || f[1] == u'%') {
            if (*f == u'%')
                ++f;
            if (*p != *f)
                failed = true;
            else
                ++p;
            continue;
        }
        ++f;
        bool suppress = false;
        if (*f == u'*') {
            suppress = true;
            ++f;
        }
        int width = 0;
        while (*f >= u'0' && *f <= u'9' && width < 100000)
            width = width * 10 + (*f++ - u'0');
        // With no width given, the field is unlimited.
        if (width == 0)
            width = 0x7FFFFFFF;
        // h stores 16 bits, ll or I64 stores 64, and l or no prefix stores 32.
        Size size = Size::kInt;
        if (*f == u'h') {
            size = Size::kShort;
            ++f;
        } else if (f[0] == u'l' && f[1] == u'l') {
            size = Size::kLong64;
            f += 2;
        } else if (f[0] == u'I' && f[1] == u'6' && f[2] == u'4') {
            size = Size::kLong64;
            f += 3;
        } else if (*f == u'l') {
            ++f;
        }
        char16_t conversion = *f;
        if (!conversion)
            break;
        // Only %c keeps leading whitespace.
        if (conversion != u'c')
            while (IsSpace(*p))
                ++p;
        if (!*p) {
            failed = true;
            break;
        }
        // Once set, a later failed match returns the stored count, possibly 0, instead of -1:
        // "abc" against "%d" gives 0.
        converted = true;
        if (conversion == u'd' || conversion == u'i' || conversion == u'u' || conversion == u'x' ||
            conversion == u'X') {
            int base = conversion == u'i' ? 0 : conversion == u'x' || conversion == u'X' ? 16 : 10;
            uint64_t value = 0;
            bool negative = false;
            if (!ReadInteger(p, width, base, &value, &negative)) {
                failed = true;
                break;
            }
            // Negation is unsigned: "-5" becomes 2^64 - 5, which the casts below turn back into
            // -5.
            if (negative)
                value = 0 - value;
            if (!suppress) {
                if (size == Size::kShort)
                    *va_arg(args, int16_t*) = static_cast<int16_t>(value);
                else if (size == Size::kLong64)
                    *va_arg(args, int64_t*) = static_cast<int64_t>(value);
                else
                    *va_arg(args, int32_t*) = static_cast<int32_t>(static_cast<uint32_t>(value));
                ++stored;
            }
        } else if (conversion == u'c') {
            // %c takes one character by default, writes no NUL and stops early at the end of the
            // text.
            int count = width == 0x7FFFFFFF ? 1 : width;
            char16_t* out = suppress ? nullptr : va_arg(args, char16_t*);
            int i = 0;
            for (; i < count && *p; ++i, ++p)
                if (out)
                    out[i] = *p;
            if (out)
                ++stored;
        } else if (conversion == u's') {
            // %s stops at whitespace, at the end of the text or at the width, and then terminates
            // its output.
            char16_t* out = suppress ? nullptr : va_arg(args, char16_t*);
            int i = 0;
            for (; i < width && *p && !IsSpace(*p); ++i, ++p)
                if (out)
                    out[i] = *p;
            if (out) {
                out[i] = 0;
                ++stored;
            }
        } else {
            failed = true;
        }
    }
    va_end(args);
    // -1 means no conversion was reached and the whole text was consumed, as with empty text
    // against "%d".
    if (!converted && !*p && stored == 0)
        return -1;
    return stored;
}

}  // namespace crt
