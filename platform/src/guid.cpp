// The registry form of a GUID.
#include <stdio.h>

#include "winplat/guid.h"

// Needs room for 38 characters plus a terminator. It answers 0 when text is null or cch is below
// 39, and 39 on success.
int StringFromGUID2(REFGUID guid, LPWSTR text, int cch)
{
    constexpr int kLength = 38;  // {8-4-4-4-12}
    if (!text || cch < kLength + 1)
        return 0;
    char narrow[kLength + 1];
    snprintf(narrow, sizeof narrow, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
             static_cast<unsigned>(guid.Data1), guid.Data2, guid.Data3, guid.Data4[0], guid.Data4[1],
             guid.Data4[2], guid.Data4[3], guid.Data4[4], guid.Data4[5], guid.Data4[6], guid.Data4[7]);
    // The loop copies the terminator as well. Every character is ASCII, so widening each byte
    // gives the same text.
    for (int i = 0; i <= kLength; ++i)
        text[i] = static_cast<WCHAR>(narrow[i]);
    return kLength + 1;
}
