#pragma once
// The C runtime with Windows behaviour. The system's code formats and
// compares text only through these functions, never through glibc's printf
// or wchar_t functions, so that every number it writes has the digits the
// Windows runtime gives and nothing depends on the host's locale.
//
// Formatting rules common to every function below:
// - size prefixes as on Windows: "l" is 32-bit (LONG), "ll", "I64" and "I"
//   64-bit, "I32" 32-bit, "h" 16-bit, "hh" 8-bit, "z"/"t"/"j" 64-bit;
// - in a narrow format "%s" takes a narrow text and "%ls", "%ws" or "%S" a
//   wide one; in a wide format "%s" takes a wide text and "%hs" or "%S" a
//   narrow one ("%c"/"%C" alike); a null text prints "(null)";
// - f, e and g expand the double to 17 significant decimal digits (the exact
//   value cut after the 17th digit) and round what is printed from that
//   expansion half away from zero; digits asked for beyond the 17th print
//   as 0; the decimal point is always '.'; e has a three-digit exponent;
// - "%n" is refused (nothing more is printed and the call fails).
#include <cstdarg>
#include <cstddef>

#include "winplat/types.h"

namespace crt {

constexpr int kRandMax = 32767;

// Unbounded: the caller guarantees room. Returns the characters written.
int sprintf(char* buffer, const char* format, ...) __attribute__((format(printf, 2, 3)));
int vsprintf(char* buffer, const char* format, va_list args);

// Bounded, C99 form: writes at most count - 1 characters and a NUL (nothing
// when count is 0); returns the length the whole result has.
int snprintf(char* buffer, size_t count, const char* format, ...) __attribute__((format(printf, 3, 4)));
int vsnprintf(char* buffer, size_t count, const char* format, va_list args);

// Bounded, Windows form: writes at most count characters; terminated only
// when the result is shorter than count. Returns the length, or -1 when the
// result did not fit.
int _snprintf(char* buffer, size_t count, const char* format, ...) __attribute__((format(printf, 3, 4)));
int _vsnprintf(char* buffer, size_t count, const char* format, va_list args);

// Wide, ISO form: writes at most count - 1 characters and a NUL; returns the
// length, or -1 when the result was cut (the buffer is still terminated).
int swprintf(WCHAR* buffer, size_t count, const WCHAR* format, ...);
int vswprintf(WCHAR* buffer, size_t count, const WCHAR* format, va_list args);

// Wide, Windows form: as _snprintf.
int _snwprintf(WCHAR* buffer, size_t count, const WCHAR* format, ...);
int _vsnwprintf(WCHAR* buffer, size_t count, const WCHAR* format, va_list args);

// To the standard output (wide text as UTF-8). Return the characters written.
int printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
int vprintf(const char* format, va_list args);
int wprintf(const WCHAR* format, ...);
int vwprintf(const WCHAR* format, va_list args);

// Wide strings of UTF-16 units; comparisons are by unsigned unit value.
size_t wcslen(const WCHAR* text);
size_t wcsnlen(const WCHAR* text, size_t limit);
WCHAR* wcscpy(WCHAR* destination, const WCHAR* source);
WCHAR* wcsncpy(WCHAR* destination, const WCHAR* source, size_t count);
WCHAR* wcscat(WCHAR* destination, const WCHAR* source);
int wcscmp(const WCHAR* a, const WCHAR* b);
int wcsncmp(const WCHAR* a, const WCHAR* b, size_t count);
// Case-insensitive for the ASCII letters only.
int _wcsicmp(const WCHAR* a, const WCHAR* b);
int _wcsnicmp(const WCHAR* a, const WCHAR* b, size_t count);
const WCHAR* wcschr(const WCHAR* text, WCHAR c);
WCHAR* wcschr(WCHAR* text, WCHAR c);
const WCHAR* wcsrchr(const WCHAR* text, WCHAR c);
WCHAR* wcsrchr(WCHAR* text, WCHAR c);
const WCHAR* wcsstr(const WCHAR* text, const WCHAR* needle);
WCHAR* wcsstr(WCHAR* text, const WCHAR* needle);

// Numbers from wide text. wcstol saturates at LONG's 32-bit range and sets
// errno to ERANGE; base 0 reads 0x and 0 prefixes.
LONG wcstol(const WCHAR* text, WCHAR** end, int base);
ULONG wcstoul(const WCHAR* text, WCHAR** end, int base);
int _wtoi(const WCHAR* text);

// ASCII-only case mapping, independent of any locale.
int toupper(int c);
int tolower(int c);
WCHAR towupper(WCHAR c);
WCHAR towlower(WCHAR c);

// The runtime's pseudo-random generator: per thread, as on Windows, with
// results from 0 to kRandMax.
int rand();
void srand(unsigned int seed);

}  // namespace crt
