#pragma once
// How the settings store keeps numbers and booleans as text: an integer as
// its decimal "%d" text, a boolean as "1" or "0". Shared by both hives.
#include <cstdint>

#include "winplat/types.h"

// The wide printf of the runtime library (crt.h) without a bound: the caller
// guarantees room for the whole result and its terminator. Returns the
// characters written, or -1 when the format is refused.
int LSprintfW(WCHAR* buffer, const WCHAR* format, ...);

// wcstol in base 10: leading blanks and a sign are taken, reading stops at
// the first character that is not a digit (so "abc" gives 0 and "12ab" 12),
// and a number outside the 32-bit range gives INT32_MIN or INT32_MAX.
int32_t LStrToInt(const WCHAR* text);
// defaultValue for an empty text, else LStrToInt.
int32_t LStrToIntOr(const WCHAR* text, int32_t defaultValue);
// defaultValue for an empty text; false when it begins with '0'; else true
// (so "yes" and "-5" are true).
bool LStrToBoolOr(const WCHAR* text, bool defaultValue);

// "%d" of value into buffer (12 characters are always enough); returns the
// characters written.
int LFormatInt(WCHAR* buffer, int32_t value);
// "1" or "0" into buffer[2].
void LFormatBool(WCHAR* buffer, bool value);
