/*
 * Thin wrappers over the runtime library for wide and narrow texts, plus hand-written copying,
 * comparison and a length count for 32-bit units. Conversion to and from the ANSI code page is
 * handed to LTextConvert. The bounded copies share one template, so the wide and narrow forms
 * behave alike.
 */
#include "foundation/LStrFunctions.h"

#include <cstring>

#include "foundation/LTextConvert.h"
#include "winplat/codepage.h"
#include "winplat/crt.h"

namespace {

template <typename C>
uint64_t CopyBounded(C* destination, const C* source, uint64_t size)
{
    if (size == 0)
        return 0;
    uint64_t copied = 0;
    // Example: size 4 and "hello" copies "hel", writes the NUL at index 3 and returns 3; a shorter
    // source stops at its own NUL.
    while (copied + 1 < size && source[copied]) {
        destination[copied] = source[copied];
        ++copied;
    }
    destination[copied] = 0;
    return copied;
}

}  // namespace

uint64_t LStrLenW(const WCHAR* text)
{
    return crt::wcslen(text);
}

void LStrCpyW(WCHAR* destination, const WCHAR* source)
{
    crt::wcscpy(destination, source);
}

uint64_t LStrCpyNW(WCHAR* destination, const WCHAR* source, uint64_t size)
{
    return CopyBounded(destination, source, size);
}

int LStrCmpW(const WCHAR* a, const WCHAR* b)
{
    int result = crt::wcscmp(a, b);
    // wcscmp promises only a sign, so the result is folded to exactly -1, 0 or 1.
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

void LStrCopyA(char* destination, const char* source)
{
    while ((*destination++ = *source++) != 0) {
    }
}

int LStrCompareA(const char* a, const char* b)
{
    const unsigned char* x = reinterpret_cast<const unsigned char*>(a);
    const unsigned char* y = reinterpret_cast<const unsigned char*>(b);
    // Stops at the first difference or at the end of a; when a ends first, its NUL compares below
    // b's byte, so "ab" sorts before "abc".
    while (*x && *x == *y) {
        ++x;
        ++y;
    }
    return *x < *y ? -1 : (*x > *y ? 1 : 0);
}

bool LStrEqualA(const char* a, const char* b)
{
    return LStrCompareA(a, b) == 0;
}

uint64_t LStrLenA(const char* text)
{
    return strlen(text);
}

uint64_t LStrLen32(const int32_t* text)
{
    uint64_t length = 0;
    while (text[length])
        ++length;
    return length;
}

uint64_t LStrCpyNA(char* destination, const char* source, uint64_t size)
{
    return CopyBounded(destination, source, size);
}

uint64_t LCopyName(char* destination, const char* source)
{
    return LStrCpyNA(destination, source, kLNameSize);
}

void LAnsiToWide(WCHAR* destination, const char* source, int size)
{
    LConvertToWide(CP_ACP, destination, source, size);
}

void LWideToAnsi(char* destination, const WCHAR* source, int size)
{
    LConvertFromWide(CP_ACP, destination, source, size);
}
