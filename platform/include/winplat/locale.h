#pragma once
// Locale information of the user's locale, which is English (United
// States) except for the date order a test may set: 0 month-day-year
// (M/d/yyyy, the default), 1 day-month-year (dd/MM/yyyy), 2
// year-month-day (yyyy-MM-dd). Times are "h:mm:ss tt" (1:05:09 PM).
#include "winplat/types.h"

#define LOCALE_USER_DEFAULT 0x0400
#define LOCALE_SYSTEM_DEFAULT 0x0800
#define LOCALE_IDATE 0x00000021
#define LOCALE_SSHORTDATE 0x0000001F
#define LOCALE_STIMEFORMAT 0x00001003
#define LOCALE_SDECIMAL 0x0000000E

typedef DWORD LCTYPE;

// The value's text into buffer (count characters); answers the characters
// written with the terminator, or with count 0 the size needed. 0 with
// ERROR_INSUFFICIENT_BUFFER when it does not fit, ERROR_INVALID_FLAGS for a
// type it does not know.
int GetLocaleInfoW(LCID locale, LCTYPE type, LPWSTR buffer, int count);
// The date or time of time (null: now, local) in the locale's short form,
// or in format (d dd M MM yyyy yy; h hh H HH m mm s ss tt) when given;
// answers as GetLocaleInfoW. An invalid SYSTEMTIME fails with
// ERROR_INVALID_PARAMETER.
int GetDateFormatW(LCID locale, DWORD flags, const SYSTEMTIME* time, LPCWSTR format, LPWSTR buffer, int count);
int GetTimeFormatW(LCID locale, DWORD flags, const SYSTEMTIME* time, LPCWSTR format, LPWSTR buffer, int count);

namespace winplat {
namespace test {

// The user locale's date order (0, 1 or 2).
void SetLocaleDateOrder(int order);

}  // namespace test
}  // namespace winplat
