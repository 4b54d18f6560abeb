#pragma once
// Conversions that are not between UTF-16 and one code page: narrow to
// narrow through UTF-16, UTF-16 to and from 32-bit units, and UTF-16 byte
// order. Sources are NUL-terminated (or bounded by count) and not null.
#include <cstdint>

#include "winplat/types.h"

// UTF-8 to ANSI and back, each step bounded to count elements as the
// fixed-buffer converters are (LTextConvert.h): the result is terminated
// and cut after a complete character; a count of 0 (or less) writes
// nothing. The UTF-16 text between the steps stays on the stack up to 4096
// characters.
void LUtf8ToAnsi(char* destination, const char* source, int count);
void LAnsiToUtf8(char* destination, const char* source, int count);

// Copy unit by unit, without pairing surrogates, until the source's NUL or
// count - 1 units, then terminate; a count of 0 (or less) writes nothing.
void LWideToUtf32(int32_t* destination, const WCHAR* source, int count);
void LUtf32ToWide(WCHAR* destination, const int32_t* source, int count);

// Copies up to count UTF-16 units with their two bytes exchanged (UTF-16LE
// to UTF-16BE and back), stopping early at the source's NUL; returns the
// units copied. With terminate true a NUL follows them (destination holds
// count + 1 units); with terminate false the rest of the count is filled
// with blanks (U+0020) in the exchanged byte order.
uint64_t LCopySwapBytes(WCHAR* destination, const WCHAR* source, uint64_t count, bool terminate);
