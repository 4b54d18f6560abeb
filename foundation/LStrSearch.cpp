/*
 * Case-insensitive search and hexadecimal reading, each written once as a template over char and
 * WCHAR. The narrow and wide entry points only pick the instance, and LStrStrW hands over to
 * wcsstr.
 */
#include "foundation/LStrSearch.h"

#include "winplat/crt.h"

namespace {

// The byte goes through unsigned char so that values above 0x7F reach toupper as non-negative
// numbers.
int UpperOf(char c) { return crt::toupper(static_cast<unsigned char>(c)); }
int UpperOf(WCHAR c) { return crt::towupper(c); }

template <typename C>
const C* FindNoCase(const C* text, const C* needle)
{
    uint64_t text_length = 0;
    while (text[text_length])
        ++text_length;
    uint64_t needle_length = 0;
    while (needle[needle_length])
        ++needle_length;
    if (needle_length > text_length)
        return nullptr;
    // Tries each start from which the needle still fits, comparing upper-case forms; for "Hello"
    // and "LL" the match is found at start 2.
    for (uint64_t start = 0; start + needle_length <= text_length; ++start) {
        uint64_t i = 0;
        while (i < needle_length && UpperOf(text[start + i]) == UpperOf(needle[i]))
            ++i;
        if (i == needle_length)
            return text + start;
    }
    return nullptr;
}

int HexDigit(unsigned int c)
{
    if (c >= '0' && c <= '9')
        return static_cast<int>(c - '0');
    if (c >= 'A' && c <= 'F')
        return static_cast<int>(c - 'A' + 10);
    if (c >= 'a' && c <= 'f')
        return static_cast<int>(c - 'a' + 10);
    return -1;
}

template <typename C, typename Unsigned>
uint32_t HexToUInt(const C* text)
{
    uint32_t value = 0;
    // Example: "1aG" gives 1 * 16 + 10 = 26 and stops at G; the unsigned arithmetic wraps past 32
    // bits.
    for (int digit; (digit = HexDigit(static_cast<Unsigned>(*text))) >= 0; ++text)
        value = value * 16 + static_cast<uint32_t>(digit);
    return value;
}

}  // namespace

const char* LStrFindNoCaseA(const char* text, const char* needle)
{
    return FindNoCase(text, needle);
}

const WCHAR* LStrFindNoCaseW(const WCHAR* text, const WCHAR* needle)
{
    return FindNoCase(text, needle);
}

const WCHAR* LStrStrW(const WCHAR* text, const WCHAR* needle)
{
    return crt::wcsstr(text, needle);
}

uint32_t LHexToUInt(const char* text)
{
    return HexToUInt<char, unsigned char>(text);
}

uint32_t LHexToUIntW(const WCHAR* text)
{
    return HexToUInt<WCHAR, WCHAR>(text);
}
