#pragma once
// Character classes of single UTF-16 units, as user32 answers them.
#include "winplat/types.h"

// Whether the unit is a letter: the Unicode letters of the Basic
// Multilingual Plane (Latin, Greek, Cyrillic, CJK ideographs, ...), not
// digits, punctuation, symbols or blanks. A surrogate half is not a letter.
BOOL IsCharAlphaW(WCHAR unit);
