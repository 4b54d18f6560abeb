#pragma once
// Tests on text: UTF-8 validity and the writing direction of a character.
#include "winplat/types.h"

// Whether a NUL-terminated narrow text (not null) is made of well-formed
// UTF-8 sequences of one to six bytes. A lead byte must be followed by as
// many bytes as it announces; for two-byte sequences the second must lie in
// 0x80..0xBF, for longer ones the bitwise AND of the continuation bytes must
// (each has the top bit set, at least one the next bit clear). Overlong
// forms and surrogate code points are not rejected; a stray continuation
// byte, 0xFE or 0xFF is. Pure ASCII, and "", are valid.
bool LIsValidUtf8(const char* text);

// False for the right-to-left characters (Hebrew, Arabic, Syriac, Thaana,
// the right-to-left mark and the Hebrew and Arabic presentation forms),
// true for every other UTF-16 unit.
bool LIsLeftToRight(WCHAR character);
