// WinAnsiEncoding: the code point table and the tests on characters.
#include "pdf/PdfWinAnsi.h"

#include <cstring>

// Sixteen consecutive code points from s.
#define WINANSI_ROW(s) \
    s, s + 1, s + 2, s + 3, s + 4, s + 5, s + 6, s + 7, s + 8, s + 9, s + 10, s + 11, s + 12, s + 13, s + 14, s + 15

// Rows 0 to 6 and 10 to 15 give each byte the code point of its own number, and row 7 does the
// same up to 126. Only rows 8 and 9 (bytes 128 to 159) list values of their own.
const uint16_t kWinAnsiCodePoints[256] = {
    WINANSI_ROW(0), WINANSI_ROW(16), WINANSI_ROW(32), WINANSI_ROW(48), WINANSI_ROW(64), WINANSI_ROW(80),
    WINANSI_ROW(96),
    112, 113, 114, 115, 116, 117, 118, 119, 120, 121, 122, 123, 124, 125, 126, 0,
    8364, 0, 8218, 402, 8222, 8230, 8224, 8225, 710, 8240, 352, 8249, 338, 0, 381, 0,
    0, 8216, 8217, 8220, 8221, 8226, 8211, 8212, 732, 8482, 353, 8250, 339, 0, 382, 376,
    WINANSI_ROW(160), WINANSI_ROW(176), WINANSI_ROW(192), WINANSI_ROW(208), WINANSI_ROW(224), WINANSI_ROW(240),
};

#undef WINANSI_ROW

bool IsWinAnsiCharacter(WCHAR c)
{
    if (c < 0x7F || (c >= 0xA0 && c <= 0xFF))
        return true;
    // These labels must match the non-zero entries of rows 8 and 9 of kWinAnsiCodePoints.
    // Otherwise a character could pass this test while its map entry stays 0.
    switch (c) {
    case 0x0152: case 0x0153: case 0x0160: case 0x0161: case 0x0178: case 0x017D: case 0x017E:
    case 0x0192: case 0x02C6: case 0x02DC: case 0x2013: case 0x2014: case 0x2018: case 0x2019:
    case 0x201A: case 0x201C: case 0x201D: case 0x201E: case 0x2020: case 0x2021: case 0x2022:
    case 0x2026: case 0x2030: case 0x2039: case 0x203A: case 0x20AC: case 0x2122:
        return true;
    default:
        return false;
    }
}

bool IsWinAnsiText(const WCHAR* text)
{
    // A null text is treated as an empty one.
    if (!text)
        return true;
    for (; *text; ++text) {
        if (!IsWinAnsiCharacter(*text))
            return false;
    }
    return true;
}

void BuildWinAnsiMap(BYTE* map)
{
    std::memset(map, 0, kWinAnsiMapSize);
    // Each non-zero code point occurs once in the table, so no byte overwrites another byte's
    // entry. Every zero entry lands on map[0].
    for (int b = 0; b < 256; ++b)
        map[kWinAnsiCodePoints[b]] = static_cast<BYTE>(b);
}
