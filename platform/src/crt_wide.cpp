// Wide string functions over UTF-16 units, and ASCII-only case mapping.
#include <errno.h>

#include <climits>

#include "winplat/crt.h"

namespace crt {

// Walks to the terminating zero and returns the pointer difference, so text must point at a
// zero-terminated string.
size_t wcslen(const WCHAR* text)
{
    const WCHAR* p = text;
    while (*p)
        ++p;
    return static_cast<size_t>(p - text);
}

// Reads at most limit units, so text need not be terminated within them; a limit of 0 returns 0
// without reading text.
size_t wcsnlen(const WCHAR* text, size_t limit)
{
    size_t n = 0;
    while (n < limit && text[n])
        ++n;
    return n;
}

WCHAR* wcscpy(WCHAR* destination, const WCHAR* source)
{
    WCHAR* d = destination;
    // The assignment stores each unit before the loop tests it, so the terminator is copied too.
    while ((*d++ = *source++) != 0) {
    }
    return destination;
}

WCHAR* wcsncpy(WCHAR* destination, const WCHAR* source, size_t count)
{
    size_t i = 0;
    // As with strncpy, a source of count or more units leaves destination without a terminator; a
    // shorter source is padded with zeros up to count.
    for (; i < count && source[i]; ++i)
        destination[i] = source[i];
    for (; i < count; ++i)
        destination[i] = 0;
    return destination;
}

WCHAR* wcscat(WCHAR* destination, const WCHAR* source)
{
    // Copying starts at destination's own terminator, which the first copied unit overwrites.
    wcscpy(destination + wcslen(destination), source);
    return destination;
}

int wcscmp(const WCHAR* a, const WCHAR* b)
{
    while (*a && *a == *b) {
        ++a;
        ++b;
    }
    // The loop ends at the first difference or at a's end; if b ended first, its zero sorts below
    // a's unit, so the shorter string is the smaller.
    return *a < *b ? -1 : (*a > *b ? 1 : 0);
}

int wcsncmp(const WCHAR* a, const WCHAR* b, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        if (a[i] != b[i])
            return a[i] < b[i] ? -1 : 1;
        // This test runs only after the units matched, so both strings ended together.
        if (!a[i])
            break;
    }
    return 0;
}

// Only ASCII letters change; every other value, non-ASCII letters included, is returned as it is.
int toupper(int c) { return c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c; }
int tolower(int c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; }
WCHAR towupper(WCHAR c) { return c >= u'a' && c <= u'z' ? static_cast<WCHAR>(c - (u'a' - u'A')) : c; }
WCHAR towlower(WCHAR c) { return c >= u'A' && c <= u'Z' ? static_cast<WCHAR>(c + (u'a' - u'A')) : c; }

// The Windows runtime folds both sides to lowercase before comparing, so
// '_' (0x5F) sorts before the letters.
int _wcsnicmp(const WCHAR* a, const WCHAR* b, size_t count)
{
    // Only count units are compared: _wcsnicmp(u"ABC", u"abd", 2) returns 0.
    for (size_t i = 0; i < count; ++i) {
        WCHAR ca = towlower(a[i]);
        WCHAR cb = towlower(b[i]);
        if (ca != cb)
            return ca < cb ? -1 : 1;
        if (!ca)
            break;
    }
    return 0;
}

// With SIZE_MAX as the count, only a difference or the shared terminator ends the loop.
int _wcsicmp(const WCHAR* a, const WCHAR* b) { return _wcsnicmp(a, b, SIZE_MAX); }

const WCHAR* wcschr(const WCHAR* text, WCHAR c)
{
    for (;; ++text) {
        // This is tested before the terminator, so searching for zero returns the terminator's
        // address.
        if (*text == c)
            return text;
        if (!*text)
            return nullptr;
    }
}

WCHAR* wcschr(WCHAR* text, WCHAR c) { return const_cast<WCHAR*>(wcschr(static_cast<const WCHAR*>(text), c)); }

const WCHAR* wcsrchr(const WCHAR* text, WCHAR c)
{
    const WCHAR* found = nullptr;
    for (;; ++text) {
        // Each match overwrites found, so the last one is kept; a zero c finds the terminator.
        if (*text == c)
            found = text;
        if (!*text)
            return found;
    }
}

WCHAR* wcsrchr(WCHAR* text, WCHAR c) { return const_cast<WCHAR*>(wcsrchr(static_cast<const WCHAR*>(text), c)); }

const WCHAR* wcsstr(const WCHAR* text, const WCHAR* needle)
{
    // An empty needle matches at the start of text.
    if (!*needle)
        return text;
    for (; *text; ++text) {
        size_t i = 0;
        // A zero in text differs from any nonzero needle unit, so the inner loop never reads past
        // text's end.
        while (needle[i] && text[i] == needle[i])
            ++i;
        if (!needle[i])
            return text;
    }
    return nullptr;
}

WCHAR* wcsstr(WCHAR* text, const WCHAR* needle)
{
    return const_cast<WCHAR*>(wcsstr(static_cast<const WCHAR*>(text), needle));
}

namespace {

// A space, or a unit from tab to carriage return (9 to 13).
bool IsSpace(WCHAR c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

int DigitValue(WCHAR c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'z')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'Z')
        return c - u'A' + 10;
    // 99 is above every allowed base (at most 36), so a non-digit ends ReadNumber's digit loop.
    return 99;
}

// Reads an optionally signed number as strtoul does; `overflow` tells that
// the magnitude passed `limit`, which is then returned. `end` is left at the
// text when no digit was read.
unsigned long long ReadNumber(const WCHAR* text, WCHAR** end, int base, unsigned long long limit,
                              bool* negative, bool* overflow)
{
    const WCHAR* p = text;
    *negative = false;
    *overflow = false;
    while (IsSpace(*p))
        ++p;
    if (*p == u'+' || *p == u'-') {
        *negative = *p == u'-';
        ++p;
    }
    // The prefix is skipped only when a hex digit follows it; with base 0, "0x" alone then picks
    // octal and reads just the 0.
    if ((base == 0 || base == 16) && p[0] == u'0' && (p[1] == u'x' || p[1] == u'X') && DigitValue(p[2]) < 16) {
        p += 2;
        base = 16;
    } else if (base == 0) {
        // A leading zero picks octal: "017" reads as 15.
        base = p[0] == u'0' ? 8 : 10;
    }
    if (base < 2 || base > 36) {
        if (end)
            *end = const_cast<WCHAR*>(text);
        errno = EINVAL;
        return 0;
    }
    unsigned long long value = 0;
    const WCHAR* digits = p;
    for (int d; (d = DigitValue(*p)) < base; ++p) {
        // This tests value * base + d > limit without overflowing. With limit 0xFFFFFFFF in base
        // 10, value 429496729 and d 6 give (4294967295 - 6) / 10 = 429496728, so it overflows;
        // later digits are still consumed, so end lands past them.
        if (value > (limit - static_cast<unsigned long long>(d)) / static_cast<unsigned long long>(base))
            *overflow = true;
        if (!*overflow)
            value = value * static_cast<unsigned long long>(base) + static_cast<unsigned long long>(d);
    }
    if (end)
        *end = const_cast<WCHAR*>(p == digits ? text : p);
    return *overflow ? limit : value;
}

}  // namespace

LONG wcstol(const WCHAR* text, WCHAR** end, int base)
{
    bool negative, overflow;
    // The magnitude may reach 2^31 for the most negative LONG.
    unsigned long long magnitude = ReadNumber(text, end, base, 0x80000000ull, &negative, &overflow);
    // 2^31 is allowed only with a minus sign: "2147483648" gives INT32_MAX and ERANGE, while
    // "-2147483648" gives INT32_MIN.
    if (!negative && magnitude > 0x7FFFFFFFull) {
        errno = ERANGE;
        return INT32_MAX;
    }
    if (overflow) {
        errno = ERANGE;
        return negative ? INT32_MIN : INT32_MAX;
    }
    // Negating in long long keeps 2^31 from overflowing before the cast.
    return negative ? static_cast<LONG>(-static_cast<long long>(magnitude)) : static_cast<LONG>(magnitude);
}

ULONG wcstoul(const WCHAR* text, WCHAR** end, int base)
{
    bool negative, overflow;
    unsigned long long magnitude = ReadNumber(text, end, base, 0xFFFFFFFFull, &negative, &overflow);
    if (overflow) {
        errno = ERANGE;
        return 0xFFFFFFFFu;
    }
    ULONG value = static_cast<ULONG>(magnitude);
    // As with strtoul, a minus sign negates modulo 2^32, so "-1" gives 0xFFFFFFFF without ERANGE.
    return negative ? static_cast<ULONG>(0u - value) : value;
}

// Text that holds no number gives 0.
int _wtoi(const WCHAR* text) { return static_cast<int>(wcstol(text, nullptr, 10)); }

}  // namespace crt
