#pragma once
// Functions on NUL-terminated texts supplied by the caller; none accepts
// null. The bounded copies always terminate their output (when they have
// room for anything at all) and return the characters copied.
#include <cstdint>

#include "winplat/types.h"

// Wide texts (UTF-16 units).
uint64_t LStrLenW(const WCHAR* text);
// Unbounded: the caller guarantees room.
void LStrCpyW(WCHAR* destination, const WCHAR* source);
// Copies source until its NUL or until size - 1 characters, then a NUL;
// returns the number copied. Size 0 writes nothing.
uint64_t LStrCpyNW(WCHAR* destination, const WCHAR* source, uint64_t size);
// Compares units as unsigned values: -1, 0 or 1.
int LStrCmpW(const WCHAR* a, const WCHAR* b);

// Narrow texts (bytes).
// strlen.
uint64_t LStrLenA(const char* text);
// Unbounded: the caller guarantees room.
void LStrCopyA(char* destination, const char* source);
// Compares bytes as unsigned values: -1, 0 or 1.
int LStrCompareA(const char* a, const char* b);
// Exact, case-sensitive equality.
bool LStrEqualA(const char* a, const char* b);
// As LStrCpyNW, for bytes.
uint64_t LStrCpyNA(char* destination, const char* source, uint64_t size);

// Zero-terminated arrays of 32-bit units: the units before the zero.
uint64_t LStrLen32(const int32_t* text);

// The size of a name field: a name of at most 259 bytes and its NUL.
constexpr uint64_t kLNameSize = 260;
// LStrCpyNA(destination, source, 260): a name cut to 259 bytes into a
// 260-byte field; returns the bytes copied.
uint64_t LCopyName(char* destination, const char* source);

// Converts the whole of source, its NUL included, from or to the ANSI code
// page (Windows-1252) into destination of size units; the result is always
// terminated, and a text that does not fit is cut after its last complete
// character (LTextConvert.h). Conversion failures are not reported; a size
// of 0 (or less) writes nothing.
void LAnsiToWide(WCHAR* destination, const char* source, int size);
void LWideToAnsi(char* destination, const WCHAR* source, int size);
