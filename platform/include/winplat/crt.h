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
//
// Choices within those rules, fixed here for every caller:
// - conversions: d i u o x X c C s S e E f g G p and "%%"; flags - + space #
//   0; width and precision as digits or '*' (a negative '*' width is the '-'
//   flag, a negative '*' precision counts as none); "L" before f, e or g
//   reads a double, as a long double is one on Windows. Any other
//   conversion, and a format that ends inside a conversion, is refused as
//   "%n" is. A refused call returns -1 with errno EINVAL; what came before
//   the refusal stays written (and terminated where the form terminates);
// - the decimal point is never taken from the locale, and no conversion's
//   output is limited in length;
// - e prints at least one digit, the precision's digits and "e+000" style
//   exponents of exactly three digits (|exponent| <= 324); g is C's %g over
//   the same rounded digits (P significant digits, P = precision, 6 when
//   none, 1 when 0; e style when the exponent after rounding is below -4 or
//   at least P; without '#' trailing zeros and a bare point are dropped):
//   1e6 prints "1e+006", 0.0001 "0.0001";
// - infinities and NaNs print as the older Windows runtime does: "1.#INF",
//   "1.#QNAN" (quiet NaN), "1.#SNAN" (signalling NaN) or "1.#IND" (the
//   processor's default NaN: sign set, quiet, no payload), with '-' for a
//   set sign bit, then zeros up to the precision's decimals (f: "1.#INF00",
//   "-1.#IND00", "1.#QNAN0"; the mark itself is never cut), e adds
//   "e+000", g prints the mark alone unless '#' is given. Width and flags
//   apply as to a number, the '0' flag included;
// - -0.0 prints its sign ("-0.000000"), as does a negative value that rounds
//   to zero ("%.2f" of -0.001 is "-0.00");
// - p prints all 16 hexadecimal digits, uppercase, without prefix;
// - the '0' flag pads texts and characters with zeros, as on Windows; a
//   precision on an integer turns it off, as in C;
// - narrow and wide texts cross by mapping bytes 1:1 to U+0000..U+00FF and
//   units above U+00FF to '?'; a precision on s bounds how much is read;
// - a result longer than INT_MAX fails with -1 and errno EOVERFLOW; a null
//   format, or a null buffer with a non-zero count, fails with EINVAL.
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
// result did not fit. A null buffer with count 0 returns the length.
int _snprintf(char* buffer, size_t count, const char* format, ...) __attribute__((format(printf, 3, 4)));
int _vsnprintf(char* buffer, size_t count, const char* format, va_list args);

// Wide, ISO form: writes at most count - 1 characters and a NUL; returns the
// length, or -1 when the result was cut (the buffer is still terminated) or
// count is 0 (nothing is written).
int swprintf(WCHAR* buffer, size_t count, const WCHAR* format, ...);
int vswprintf(WCHAR* buffer, size_t count, const WCHAR* format, va_list args);

// Wide, Windows form: as _snprintf.
int _snwprintf(WCHAR* buffer, size_t count, const WCHAR* format, ...);
int _vsnwprintf(WCHAR* buffer, size_t count, const WCHAR* format, va_list args);

// To the standard output (wide text as UTF-8). Return the characters
// written (for the wide forms, UTF-16 units before conversion), or -1 when
// the format is refused (what came before is written) or the write fails.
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
