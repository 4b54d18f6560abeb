#pragma once
// WinAnsiEncoding (the Windows-1252 code page as PDF defines it): the
// character of every byte, the test whether a UTF-16 unit has a byte, and
// the reverse map a document builds once to convert text with
// (WinAnsiText.h).
#include <cstdint>

#include "winplat/types.h"

// The size of a reverse map: one byte per UTF-16 code unit.
constexpr uint64_t kWinAnsiMapSize = 65536;

// The Unicode code point of each byte; 0 where the byte has no character
// (127, 129, 141, 143, 144, 157). The C0 controls map to themselves.
extern const uint16_t kWinAnsiCodePoints[256];

// True for U+0000 to U+007E, U+00A0 to U+00FF and the 27 characters the
// bytes 128 to 159 carry. U+007F and the C1 controls have no glyph in the
// encoding and are refused, so that a run never sends a byte the font
// cannot show.
bool IsWinAnsiCharacter(WCHAR c);
// True when every character of the text (up to its NUL) passes; true for
// an empty text.
bool IsWinAnsiText(const WCHAR* text);
// Fills map[kWinAnsiMapSize]: zeros, then map[code point of b] = b for b
// from 0 to 255, so every character of the encoding finds its byte; U+007F
// and the C1 controls stay 0. (Entry 0 ends up 157 and is never read:
// conversion stops at the terminator.)
void BuildWinAnsiMap(BYTE* map);
